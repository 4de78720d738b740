/*
 * Turns the laid-out guide into a PDF file. ReadGuidePictures loads each PNG the source names
 * once, keyed by the file name as written, and SizesOf hands their pixel sizes to the layout.
 * WriteGuidePdf then replays every LaidPage onto the writer's canvas, looking each placed picture
 * up by that same name, so it needs the map read for this source. On each page, boxes are drawn
 * first, then rules, pictures and texts, so each later kind paints over the earlier ones. The
 * page's outline marks are added after its drawing.
 */
#include "help_guide/guide_pdf.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace help_guide {

namespace {

// A box with neither colour set is skipped before any canvas state changes. Colour and line width
// are set only for the parts that will be painted. The same two tests then choose the paint
// operator: fill and stroke, fill only, or stroke only. A rounded box is given as two opposite
// corners plus twice the radius. A plain rectangle takes its origin, width and height.
void DrawBox(pdf::TPdfCanvas& canvas, const PageBox& box) {
  if (box.fill < 0 && box.stroke < 0) return;
  if (box.fill >= 0) canvas.SetRGBFillColor(box.fill);
  if (box.stroke >= 0) {
    canvas.SetRGBStrokeColor(box.stroke);
    canvas.SetLineWidth(box.lineWidth);
  }
  if (box.radius > 0) {
    canvas.RoundRect(box.x, box.y, box.x + box.width, box.y + box.height, 2 * box.radius, 2 * box.radius);
  } else {
    canvas.Rectangle(box.x, box.y, box.width, box.height);
  }
  if (box.fill >= 0 && box.stroke >= 0)
    canvas.FillStroke();
  else if (box.fill >= 0)
    canvas.Fill();
  else
    canvas.Stroke();
}

void DrawRule(pdf::TPdfCanvas& canvas, const PageRule& rule) {
  canvas.SetRGBStrokeColor(rule.color);
  canvas.SetLineWidth(rule.width);
  // A zero-length dash with a gap of 3 and cap style 1 makes each dash a dot. Both are put back
  // afterwards so later rules on the page are solid again.
  if (rule.dotted) {
    canvas.SetLineCap(1);
    canvas.SetDash({0, 3}, 0);
  }
  canvas.MoveTo(rule.x1, rule.y1);
  canvas.LineTo(rule.x2, rule.y2);
  canvas.Stroke();
  if (rule.dotted) {
    canvas.SetDash({}, 0);
    canvas.SetLineCap(0);
  }
}

void DrawText(pdf::TPdfCanvas& canvas, const PageText& text) {
  // The colour is set as fill colour before the text object because glyphs are painted with it.
  // The text matrix puts the baseline at (x, y) without scaling or rotation.
  canvas.SetRGBFillColor(text.style.color);
  canvas.BeginText();
  canvas.SetFont(text.style.family, text.style.size, text.style.style, -1, -1, text.style.fixedPitch);
  canvas.SetTextMatrix(1, 0, 0, 1, text.x, text.y);
  canvas.ShowText(std::string_view(text.text));
  canvas.EndText();
}

}  // namespace

GuidePictures ReadGuidePictures(const GuideSource& guide, const std::string& folder) {
  GuidePictures pictures;
  for (const Block& block : guide.blocks) {
    // A picture named by several blocks is read only once. Any error therefore names the first
    // block that uses the file.
    if (block.kind != BlockKind::Picture || pictures.count(block.picture)) continue;
    const std::string where = block.file + ":" + std::to_string(block.line) + ": " + block.picture;
    std::ifstream in(std::filesystem::path(folder) / block.picture, std::ios::binary);
    if (!in) throw GuideError(where + " cannot be read");
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    pdf::TPdfBitmap bitmap;
    std::string reason;
    if (!pdf::ReadPng(bytes, bitmap, reason))
      throw GuideError(where + " is not a PNG picture the writer reads: " + reason);
    pictures.emplace(block.picture, std::move(bitmap));
  }
  return pictures;
}

PictureSizes SizesOf(const GuidePictures& pictures) {
  PictureSizes sizes;
  for (const auto& [file, bitmap] : pictures) sizes[file] = {bitmap.width, bitmap.height};
  return sizes;
}

bool WriteGuidePdf(const GuideLayout& layout, const GuidePictures& pictures, const std::string& path, double date,
                   std::string& failure) {
  try {
    pdf::TPdfDocument document(true);
    // A positive date replaces the writer's clock with that fixed value, so the same layout gets
    // the same stamp. A date of 0 or less leaves the clock alone.
    if (date > 0) document.SetClock([date] { return date; });
    document.SetInfoText("Title", kGuideTitle);
    document.SetInfoText("Subject", kGuideSubject);
    document.SetInfoText("Creator", "Borvek2000");
    // Each page goes into the file as the next one is laid down.
    if (!document.SaveToFileDirectBegin(path)) {
      failure = document.LastError();
      return false;
    }
    // Pages are added in layout order, so the n-th LaidPage becomes the n-th page of the file.
    for (const LaidPage& page : layout.pages) {
      document.AddPage();
      pdf::TPdfCanvas& canvas = document.Canvas();
      for (const PageBox& box : page.boxes) DrawBox(canvas, box);
      for (const PageRule& rule : page.rules) DrawRule(canvas, rule);
      for (const PagePicture& picture : page.pictures) {
        const auto found = pictures.find(picture.file);
        // A picture absent from the map stops writing with a message naming it, rather than an
        // exception.
        if (found == pictures.end()) {
          failure = "no picture " + picture.file;
          return false;
        }
        const pdf::TPdfBox box{picture.x, picture.y, picture.width, picture.height};
        document.CreateOrGetImage(found->second, &box);
      }
      for (const PageText& text : page.texts) DrawText(canvas, text);
      for (const PageMark& mark : page.marks) document.CreateOutline(mark.title, mark.level, mark.top);
    }
    // This completes the file begun by SaveToFileDirectBegin, and its failure is reported the same
    // way.
    if (!document.SaveToFile(path)) {
      failure = document.LastError();
      return false;
    }
    return true;
  } catch (const std::exception& error) {
    failure = error.what();
    return false;
  }
}

}  // namespace help_guide
