// Pages replayed onto an image: where ink lands for fills, lines and text, as the PDF translation
// puts it.
#include "platform/metafile_painter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/test_folder.h"
#include "pdf/emf_records.h"
#include "pdf/pdf.h"
#include "pdf/referees.h"
#include "platform_test_support.h"

namespace {

using pdf::EmfRect;
using pdf::EmfWriter;

// Visits every pixel row by row and unites a 1 x 1 rectangle for each one the predicate accepts,
// so the result is the smallest box that covers all matching pixels; when no pixel matches, the
// box stays a null QRect and isEmpty() is true.
QRect InkBox(const QImage& image, const std::function<bool(QRgb)>& ink) {
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (ink(image.pixel(x, y))) box = box.united(QRect(x, y, 1, 1));
    }
  }
  return box;
}

// Any channel under 200 counts as ink, so faint antialiased edges are caught too; the colour tests
// below need strong channels, so a pale edge pixel such as (255, 128, 128) is NotWhite but not
// Reddish, because its green is not under 120.
bool NotWhite(QRgb c) { return qRed(c) < 200 || qGreen(c) < 200 || qBlue(c) < 200; }
bool Reddish(QRgb c) { return qRed(c) > 150 && qGreen(c) < 120 && qBlue(c) < 120; }
bool Bluish(QRgb c) { return qBlue(c) > 150 && qRed(c) < 120 && qGreen(c) < 120; }
bool Dark(QRgb c) { return qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100; }

// A negative height asks for a character height of em pixels, as in a Windows LOGFONT; weight 700
// is bold and 400 is normal. The font is created and selected at once, so later text records use
// it.
uint32_t Font(EmfWriter& w, int em, bool bold = false) {
  pdf::EmfLogFont f;
  f.height = -em;
  f.weight = bold ? 700 : 400;
  f.SetFaceName(u"Arial");
  const uint32_t slot = w.CreateFont(f);
  w.SelectObject(slot);
  return slot;
}

// The application object is made first because rendering needs it; Finish closes the recording,
// and the page is rendered at 96 dpi, where one logical unit is one pixel.
QImage Play(EmfWriter& w) {
  platform::testing::App();
  const std::vector<uint8_t> page = w.Finish();
  return platform::RenderMetafile(page, 96);
}

// With the null pen the fill stops two pixels short of the right and bottom coordinates: right 31
// and bottom 41 give last inked pixels 29 and 39.
TEST(MetafilePainter, FillsARectangleShortOfItsRightAndBottomEdge) {
  EmfWriter w(100, 80);
  w.SelectStockObject(pdf::NULL_PEN);
  w.SelectObject(w.CreateBrush(pdf::BS_SOLID, pdf::EmfRgb(255, 0, 0)));
  w.Rectangle({10, 20, 31, 41});
  const QImage image = Play(w);
  // The image size comes from the page size given to the writer, not from the ink.
  EXPECT_EQ(image.size(), QSize(100, 80));
  EXPECT_EQ(InkBox(image, Reddish), QRect(QPoint(10, 20), QPoint(29, 39)));
}

// No brush is selected by any record, and the rectangle must leave the page white.
TEST(MetafilePainter, FillsNothingBeforeABrushIsChosen) {
  EmfWriter w(60, 60);
  w.SelectStockObject(pdf::NULL_PEN);
  w.Rectangle({10, 10, 40, 40});
  EXPECT_TRUE(InkBox(Play(w), NotWhite).isEmpty());
}

TEST(MetafilePainter, DrawsLinesWithThePenAndNoneWithTheNullPen) {
  struct Case {
    const char* name;
    bool nullPen;
    QRect ink;
  };
  // A solid black pen one pixel wide (colour 0) should ink a horizontal row; the stock null pen
  // should ink nothing at all.
  for (const Case& c : {Case{"black pen", false, QRect(QPoint(10, 30), QPoint(50, 30))}, Case{"null pen", true, {}}}) {
    SCOPED_TRACE(c.name);
    EmfWriter w(80, 60);
    if (c.nullPen) {
      w.SelectStockObject(pdf::NULL_PEN);
    } else {
      w.SelectObject(w.CreatePen(pdf::PS_SOLID, 1, 0));
    }
    w.MoveTo({10, 30});
    w.LineTo({50, 30});
    const QRect ink = InkBox(Play(w), NotWhite);
    if (c.ink.isEmpty()) {
      EXPECT_TRUE(ink.isEmpty());
    } else {
      // One pixel thick, along the line (its last point may or may not be inked).
      EXPECT_EQ(ink.top(), 30);
      EXPECT_EQ(ink.bottom(), 30);
      EXPECT_EQ(ink.left(), 10);
      // The line runs from x 10 to 50, so its right edge is 49 or 50, depending on whether the
      // last point is inked.
      EXPECT_GE(ink.right(), 49);
      EXPECT_LE(ink.right(), 50);
    }
  }
}

// With baseline alignment, the reference point (20, 40) is where the baseline starts, not the top
// of the cell.
TEST(MetafilePainter, PutsTextOnItsBaselineInItsColour) {
  EmfWriter w(200, 60);
  Font(w, 20);
  w.SetTextAlign(pdf::TA_BASELINE);
  w.SetTextColor(pdf::EmfRgb(255, 0, 0));
  const std::u16string text = u"İŞÇ";
  w.ExtTextOutW({20, 40}, 0, {}, text, {});
  const QImage image = Play(w);
  const QRect ink = InkBox(image, NotWhite);
  ASSERT_FALSE(ink.isEmpty());
  // The box of all ink must equal the box of red ink, so no part of the text is drawn in another
  // colour.
  EXPECT_EQ(ink, InkBox(image, [](QRgb c) { return NotWhite(c) && qRed(c) > 150; }));
  // Capitals stand on the baseline (Ç's cedilla below it) and İ's dot rises above the cap height.
  EXPECT_GE(ink.left(), 20);
  EXPECT_LE(ink.left(), 23);
  EXPECT_LT(ink.top(), 40 - 14);
  EXPECT_GT(ink.bottom(), 40);
  EXPECT_LT(ink.bottom(), 46);
}

TEST(MetafilePainter, AlignsTextToTheRightOfItsAdvances) {
  EmfWriter w(200, 60);
  Font(w, 20);
  // With TA_RIGHT, x 150 is the end of the run: the two advances of 11 make it span 128 to 150, so
  // ink ends within 4 pixels of 150 and starts no earlier than 128.
  w.SetTextAlign(pdf::TA_BASELINE | pdf::TA_RIGHT);
  const std::u16string text = u"00";
  const std::vector<int32_t> dx = {11, 11};
  w.ExtTextOutW({150, 40}, 0, {}, text, dx);
  const QRect ink = InkBox(Play(w), NotWhite);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_LE(ink.right(), 150);
  EXPECT_GE(ink.right(), 146);
  EXPECT_GE(ink.left(), 128);
}

// The advances say where the run ends: the blanks take up what the font's own widths leave.
TEST(MetafilePainter, SpreadsARunToItsAdvancesThroughItsBlanks) {
  // Draws "A A" with extra pixels added to the blank's advance and returns the rightmost inked
  // column.
  auto rightInk = [](int extra) {
    EmfWriter w(300, 60);
    Font(w, 20);
    w.SetTextAlign(pdf::TA_BASELINE);
    // Liberation Sans: "A" 667, " " 278 thousandths of an em: 13 and 6 pixels at 20.
    const std::vector<int32_t> dx = {13, 6 + extra, 13};
    w.ExtTextOutW({10, 40}, 0, {}, u"A A", dx);
    return InkBox(Play(w), NotWhite).right();
  };
  const int natural = rightInk(0);
  // Widening only the blank by 40 must move the second A, and so the right edge, by 40 within a
  // pixel.
  EXPECT_NEAR(rightInk(40) - natural, 40, 1);
}

TEST(MetafilePainter, ClipsTextToItsRectangleAndTheClipToItsSavedState) {
  EmfWriter w(200, 80);
  Font(w, 20);
  w.SetTextAlign(pdf::TA_BASELINE);
  // ETO_CLIPPED limits this run to x 10..24 and y 10..39, even though "WWWW" is much wider.
  w.ExtTextOutW({10, 30}, pdf::ETO_CLIPPED, {10, 10, 25, 40}, u"WWWW", {});
  w.SaveDC();
  // The clip applies only between SaveDC and RestoreDC(-1); the run at y 70 must stop before x 40.
  w.IntersectClipRect({0, 50, 40, 80});
  w.ExtTextOutW({10, 70}, 0, {}, u"WWWW", {});
  w.RestoreDC(-1);
  // Drawn after the restore, this W at x 100 lies outside the old clip and must still show.
  w.ExtTextOutW({100, 70}, 0, {}, u"W", {});
  const QImage image = Play(w);
  // Rows 0..44 hold only the first run; the bottom strip is split at x 90 into the clipped run and
  // the free W.
  const QRect top = InkBox(image.copy(0, 0, 200, 45), NotWhite);
  EXPECT_GE(top.left(), 10);
  EXPECT_LE(top.right(), 24);
  const QRect bottom = InkBox(image.copy(0, 45, 90, 35), NotWhite);
  EXPECT_LE(bottom.right(), 39);
  EXPECT_FALSE(InkBox(image.copy(90, 45, 110, 35), NotWhite).isEmpty());
}

TEST(MetafilePainter, RefusesWhatIsNoMetafileAndSurvivesACutOne) {
  platform::testing::App();
  // Twelve bytes that form no page: playing them fails, and the page size comes out empty.
  const std::vector<uint8_t> garbage = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  QImage image(10, 10, QImage::Format_RGB32);
  QPainter painter(&image);
  EXPECT_FALSE(platform::PlayMetafile(painter, garbage));
  painter.end();
  EXPECT_TRUE(platform::MetafilePageSize(garbage).isEmpty());

  EmfWriter w(120, 50);
  Font(w, 12);
  w.ExtTextOutW({10, 30}, 0, {}, u"kesik", {});
  std::vector<uint8_t> page = w.Finish();
  // Each cut drops the last 4 or 30 bytes or keeps only the first 120; rendering must not fail,
  // and the image keeps the page's 120 x 50 size.
  for (size_t cut : {page.size() - 4, page.size() - 30, size_t{120}}) {
    SCOPED_TRACE(cut);
    std::vector<uint8_t> shorter(page.begin(), page.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_EQ(platform::RenderMetafile(shorter).size(), QSize(120, 50));
  }
}

// The same page saved by the PDF writer and rasterised by pdftoppm at 96 dpi.
QImage PdfOf(const std::vector<uint8_t>& page, int width, int height, const std::string& folder) {
  pdf::TPdfDocument document;
  // The pixel size is turned into points, 72 per inch, through ScreenPixelsPerInch; the integer
  // division drops any fraction.
  document.SetDefaultPageWidth(width * 72 / pdf::ScreenPixelsPerInch);
  document.SetDefaultPageHeight(height * 72 / pdf::ScreenPixelsPerInch);
  document.AddPage();
  const pdf::TPdfRenderReport report = document.Canvas().RenderMetaFile(page.data(), page.size());
  // Any record that the PDF translation ignored fails the case, and the report's summary explains
  // which ones.
  EXPECT_EQ(report.ignored, 0u) << report.Summary();
  const std::string path = folder + "/page.pdf";
  // A failed save returns a null image, so the size check in the caller fails.
  if (!document.SaveToFile(path)) return {};
  // -singlefile makes pdftoppm write folder/page.png with no page number added to the name.
  const auto run = referees::Run({"pdftoppm", "-r", "96", "-singlefile", "-png", path, folder + "/page"});
  EXPECT_EQ(run.status, 0) << run.err;
  // Converted to RGB32 so pixel() reads the same way as in the preview.
  return QImage(QString::fromStdString(folder + "/page.png")).convertToFormat(QImage::Format_RGB32);
}

// Each edge of one box within a pixel of the other's.
bool Near(const QRect& a, const QRect& b) {
  // Two empty boxes count as near; one empty box against a non-empty one never does.
  if (a.isEmpty() || b.isEmpty()) return a.isEmpty() == b.isEmpty();
  return std::abs(a.left() - b.left()) <= 1 && std::abs(a.top() - b.top()) <= 1 &&
         std::abs(a.right() - b.right()) <= 1 && std::abs(a.bottom() - b.bottom()) <= 1;
}

// Formats a box for failure messages as "left,top .. right,bottom", or as "nothing" when it is
// empty.
std::string Text(const QRect& r) {
  return r.isEmpty() ? "nothing"
                     : std::to_string(r.left()) + "," + std::to_string(r.top()) + " .. " + std::to_string(r.right()) +
                           "," + std::to_string(r.bottom());
}

// A 2 x 2 bitmap: its top row red, its bottom row blue (rows stored from the bottom).
std::vector<uint8_t> TwoRowBitmapInfo() {
  // A 40-byte BITMAPINFOHEADER: width and height 2, with a positive height meaning rows are stored
  // bottom-up; one plane, 24 bits per pixel, and an image size of 16 bytes, that is two rows of 6
  // pixel bytes, each padded to 8.
  std::vector<uint8_t> info(40, 0);
  info[0] = 40;
  info[4] = 2;
  info[8] = 2;
  info[12] = 1;
  info[14] = 24;
  info[20] = 16;
  return info;
}
const std::vector<uint8_t> kTwoRowBits = {0xFF, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0};

// The screen draws every kind of record where the PDF file has it: each colour's ink lies in the
// same box, within a pixel, in the preview and in the PDF rasterised by pdftoppm.
TEST(MetafilePainter, DrawsEveryKindOfRecordWhereThePdfHasIt) {
  platform::testing::App();
  // page.pdf and page.png in this folder are overwritten by each case in turn.
  test_folder::TempFolder folder("borvek-painter-pdf");
  const pdf::EmfColor red = pdf::EmfRgb(255, 0, 0), blue = pdf::EmfRgb(0, 0, 255);
  struct Case {
    const char* name;
    std::function<void(EmfWriter&)> draw;
  };
  const Case cases[] = {
      {"a rounded rectangle and an ellipse",
       [&](EmfWriter& w) {
         w.SelectObject(w.CreateBrush(pdf::BS_SOLID, red));
         w.SelectStockObject(pdf::NULL_PEN);
         w.RoundRect({10, 10, 70, 50}, {20, 20});
         w.SelectObject(w.CreateBrush(pdf::BS_SOLID, blue));
         w.Ellipse({90, 60, 150, 110});
       }},
      {"a path bracket filled and stroked",
       [&](EmfWriter& w) {
         w.SelectObject(w.CreateBrush(pdf::BS_SOLID, blue));
         w.SelectObject(w.CreatePen(pdf::PS_SOLID, 3, red));
         w.BeginPath();
         w.MoveTo({20, 20});
         w.LineTo({140, 30});
         w.LineTo({80, 100});
         w.CloseFigure();
         w.EndPath();
         w.StrokeAndFillPath();
       }},
      {"opaque text fills its cell with the brush",
       [&](EmfWriter& w) {
         Font(w, 16);
         w.SetTextAlign(pdf::TA_BASELINE);
         w.SelectObject(w.CreateBrush(pdf::BS_SOLID, blue));
         w.ExtTextOutW({20, 60}, pdf::ETO_OPAQUE | pdf::ETO_CLIPPED, {15, 40, 120, 70}, u"Öğretim", {});
       }},
      {"a bitmap keeps its top row on top",
       [&](EmfWriter& w) {
         // The 2 x 2 bitmap is stretched over 80 x 80 pixels, so each of its pixels becomes a 40 x
         // 40 block.
         w.StretchDIBits({40, 20, 120, 100}, {0, 0, 2, 2}, TwoRowBitmapInfo(), kTwoRowBits);
       }},
      {"a world transform doubles and moves",
       [&](EmfWriter& w) {
         // The transform maps x to 2x + 10 and y to 2y + 5, so the rectangle from (10, 10) to (40,
         // 30) lands at (30, 25) to (90, 65).
         w.SetWorldTransform({2, 0, 0, 2, 10, 5});
         w.SelectStockObject(pdf::NULL_PEN);
         w.SelectObject(w.CreateBrush(pdf::BS_SOLID, red));
         w.Rectangle({10, 10, 40, 30});
       }},
      {"an anisotropic mapping halves the width",
       [&](EmfWriter& w) {
         w.SetMapMode(pdf::MM_ANISOTROPIC);
         w.SetWindowExt({200, 100});
         // A window 200 wide maps onto a viewport 100 wide, while heights match; with the default
         // zero origins, x 20..220 becomes 10..110 and y stays 20..90.
         w.SetViewportExt({100, 100});
         w.SelectStockObject(pdf::NULL_PEN);
         w.SelectObject(w.CreateBrush(pdf::BS_SOLID, blue));
         w.Rectangle({20, 20, 220, 90});
       }},
      {"a clip narrows a picture and a restore widens it again",
       [&](EmfWriter& w) {
         w.SelectStockObject(pdf::NULL_PEN);
         w.SaveDC();
         // The picture is stretched over the whole page, but only the window x 30..59, y 30..79 of
         // it may show; the blue rectangle after RestoreDC(-1) is not clipped.
         w.IntersectClipRect({30, 30, 60, 80});
         w.StretchDIBits({0, 0, 160, 120}, {0, 0, 2, 2}, TwoRowBitmapInfo(), kTwoRowBits);
         w.RestoreDC(-1);
         w.SelectObject(w.CreateBrush(pdf::BS_SOLID, blue));
         w.Rectangle({100, 10, 150, 110});
       }},
      {"two polygons and a gradient rectangle",
       [&](EmfWriter& w) {
         w.SelectStockObject(pdf::NULL_PEN);
         w.SelectObject(w.CreateBrush(pdf::BS_SOLID, red));
         const std::vector<std::vector<pdf::EmfPoint>> figures = {{{10, 10}, {40, 10}, {40, 40}, {10, 40}},
                                                                  {{50, 60}, {70, 60}, {70, 90}, {50, 90}}};
         // Both squares are filled by one polypolygon record.
         w.PolyPoly(pdf::EMR_POLYPOLYGON, figures);
         const pdf::EmfGradientVertex corners[] = {{100, 20, 0, 0, 0xFF00, 0}, {150, 100, 0, 0, 0xFF00, 0}};
         const std::array<uint32_t, 3> shape = {0, 1, 0};
         w.GradientFill(pdf::GRADIENT_FILL_RECT_H, corners, std::span(&shape, 1));
       }},
      {"text turned a quarter stands upright",
       [&](EmfWriter& w) {
         pdf::EmfLogFont f;
         f.height = -20;
         // Escapement and orientation are in tenths of a degree, so 900 turns the text a quarter.
         f.escapement = f.orientation = 900;
         f.SetFaceName(u"Arial");
         w.SelectObject(w.CreateFont(f));
         w.SetTextAlign(pdf::TA_BASELINE);
         w.ExtTextOutW({60, 100}, 0, {}, u"ŞAHİN", {});
       }},
      {"a dashed pen and a thin one",
       [&](EmfWriter& w) {
         // A geometric dashed pen 2 pixels wide with flat caps draws the black line; a solid red
         // pen 1 pixel wide draws the vertical one.
         w.SelectObject(w.ExtCreatePen(pdf::PS_DASH | pdf::PS_ENDCAP_FLAT | pdf::PS_GEOMETRIC, 2, 0));
         w.MoveTo({10, 60});
         w.LineTo({150, 60});
         w.SelectObject(w.CreatePen(pdf::PS_SOLID, 1, red));
         w.MoveTo({20, 20});
         w.LineTo({20, 100});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmfWriter w(160, 120);
    c.draw(w);
    const std::vector<uint8_t> page = w.Finish();
    const QImage preview = platform::RenderMetafile(page, 96);
    const QImage printed = PdfOf(page, 160, 120, folder.path().string());
    // A failed PDF returns a null image, and this assertion then ends the case.
    ASSERT_EQ(printed.size(), preview.size());
    for (const auto& [colour, ink] : {std::pair{"red", &Reddish}, std::pair{"blue", &Bluish}, std::pair{"dark", &Dark},
                                      std::pair{"any", &NotWhite}}) {
      // Each colour is compared on its own, so ink that is in the right place but in the wrong
      // colour still fails.
      const QRect onScreen = InkBox(preview, ink), inPdf = InkBox(printed, ink);
      EXPECT_TRUE(Near(onScreen, inPdf)) << colour << ": screen " << Text(onScreen) << ", PDF " << Text(inPdf);
    }
    // Each case must draw something, so that two empty boxes cannot agree by accident.
    EXPECT_FALSE(InkBox(preview, NotWhite).isEmpty());
  }
}

}  // namespace
