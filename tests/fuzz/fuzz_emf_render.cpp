// Arbitrary records rendered onto a PDF page and the document saved to memory: no crash, no
// sanitizer report, and every cross-reference entry points at its own "n 0 obj". The same
// records walked onto a surface that only checks what it is asked, as the preview's painter is
// asked: every saved state restored, text shown only between BeginText and EndText, no path
// painted that was never begun, and nothing but path building between a path's start and its
// painting. Half of the inputs get a sound header in front, so that the records behind it are
// reached at once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "pdf/emf_records.h"
#include "pdf/metafile_walk.h"
#include "pdf/pdf.h"
#include "support/streams.h"

using namespace pdf;

namespace {

// Checks the classic cross-reference table the writer puts at the end.
void CheckXref(const std::string& file) {
  const size_t startxref = file.rfind("startxref");
  if (startxref == std::string::npos) abort();
  const long xrefAt = std::strtol(file.c_str() + startxref + 9, nullptr, 10);
  if (xrefAt <= 0 || static_cast<size_t>(xrefAt) >= file.size() ||
      file.compare(static_cast<size_t>(xrefAt), 4, "xref") != 0)
    abort();
  size_t p = static_cast<size_t>(xrefAt) + 5;
  while (p < file.size() && file.compare(p, 7, "trailer") != 0) {
    char* end = nullptr;
    const long first = std::strtol(file.c_str() + p, &end, 10);
    const long count = std::strtol(end, &end, 10);
    p = static_cast<size_t>(end - file.c_str());
    while (p < file.size() && (file[p] == '\r' || file[p] == '\n' || file[p] == ' ')) ++p;
    for (long i = 0; i < count; ++i, p += 20) {
      if (p + 20 > file.size()) abort();
      const long offset = std::strtol(file.c_str() + p, nullptr, 10);
      if (file[p + 17] != 'n') continue;
      const std::string head = std::to_string(first + i) + " 0 obj";
      if (offset <= 0 || file.compare(static_cast<size_t>(offset), head.size(), head) != 0) abort();
    }
  }
}

// Aborts on a call the walk promises never to make.
class CheckingSurface final : public TMetafileSurface {
 public:
  double PageHeight() const override { return 150; }
  void BeginPage() override {
    Expect(!page_);
    page_ = true;
  }
  void EndPage() override {
    Expect(page_ && saved_ == 0 && !inText_ && !inPath_);
    page_ = false;
  }
  void SaveGraphicsState() override {
    Setting();
    ++saved_;
  }
  void RestoreGraphicsState() override {
    Setting();
    Expect(saved_ > 0);
    --saved_;
  }
  void SetRGBFillColor(TColor) override { Setting(); }
  void SetRGBStrokeColor(TColor) override { Setting(); }
  void SetLineWidth(double) override { Setting(); }
  void SetDash(const std::vector<int>&, int) override { Setting(); }
  void SetLineCap(int) override { Setting(); }
  void SetMiterLimit(double) override { Setting(); }
  void MoveTo(double, double) override { Building(true); }
  void LineTo(double, double) override { Building(false); }
  void CurveTo(double, double, double, double, double, double) override { Building(false); }
  void Rectangle(double, double, double, double) override { Building(true); }
  void Ellipse(double, double, double, double) override { Building(true); }
  void RoundRect(double, double, double, double, double, double) override { Building(true); }
  void ClosePath() override { Building(false); }
  void Clip() override { Expect(inPath_); }
  void PaintPath(Paint) override {
    Expect(inPath_);
    inPath_ = false;
  }
  bool SetFontFromLogFont(const TLogFont&, double) override {
    Setting();
    return true;
  }
  double UnicodeTextWidth(std::u16string_view text) override { return 5.0 * static_cast<double>(text.size()); }
  void SelectFontFor(std::u16string_view, bool) override { Setting(); }
  void SetWordSpace(double) override { Setting(); }
  void SetHorizontalScaling(double) override { Setting(); }
  void BeginText() override {
    Setting();
    Expect(!inText_);
    inText_ = true;
  }
  void EndText() override {
    Expect(inText_);
    inText_ = false;
  }
  void MoveTextPoint(double, double) override { Expect(inText_); }
  void SetTextMatrix(double, double, double, double, double, double) override { Expect(inText_); }
  void ShowText(std::u16string_view) override { Expect(inText_); }
  void ShowGlyphs(const uint16_t*, size_t) override { Expect(inText_); }
  void DrawBitmap(const TPdfBitmap&, const TPdfBox&, const TPdfBox*) override { Setting(); }
  void DrawJpeg(const TPdfJpeg&, const TPdfBox&, const TPdfBox*) override { Setting(); }
  void Outline(std::string_view, int, double) override { Setting(); }
  bool Bookmark(std::string_view, double) override {
    Setting();
    return true;
  }
  void Link(const TPdfBox&, std::string_view) override { Setting(); }

 private:
  static void Expect(bool holds) {
    if (!holds) abort();
  }
  // Anything but path building: never inside a path, never inside a text.
  void Setting() const { Expect(page_ && !inPath_ && !inText_); }
  void Building(bool starts) {
    Expect(page_ && !inText_ && (starts || inPath_));
    inPath_ = true;
  }

  bool page_ = false;
  bool inPath_ = false;
  bool inText_ = false;
  int saved_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> page;
  if (size > 0 && (data[0] & 1) == 0) {
    EmfWriter w(300, 200);
    w.Raw(EMR_SAVEDC, {});  // keeps the writer's own records apart from the input
    page = w.Finish();
    page.resize(page.size() - 20);  // drop EOF: the input's records follow the header
    page.insert(page.end(), data + 1, data + size);
    // The header promises what the writer gave it; the translation must not trust it.
  } else {
    page.assign(data, data + size);
  }
  CheckingSurface checking;
  PlayMetafile(page, checking);
  TPdfDocument doc;
  doc.SetClock([] { return 46000.5; });
  doc.SetDefaultPageWidth(225);
  doc.SetDefaultPageHeight(150);
  doc.AddPage();
  doc.Canvas().RenderMetaFile(page.data(), page.size());
  // The same records on a second page: shared pictures, fonts and bookmarks meet again.
  doc.AddPage();
  doc.Canvas().RenderMetaFile(page.data(), page.size(), 0.5, 10, 10, 0, 99, 101, 1);
  support::TRawByteStringStream out;
  doc.SaveToStream(out);
  CheckXref(out.DataString());
  return 0;
}
