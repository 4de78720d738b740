// The PDF end of the metafile walk: a page's records drawn as content of the current page.
#include <vector>

#include "pdf/metafile_walk.h"
#include "pdf/pdf_canvas.h"

namespace pdf {
namespace {

// TPdfSurface forwards the metafile walk's drawing, text, image and navigation calls to the canvas
// or its document, nearly one to one; only saving and restoring the graphics state does more,
// keeping the page's memory of the written font and text spacing in step with the PDF's "q"/"Q"
// stack.
class TPdfSurface final : public TMetafileSurface {
 public:
  explicit TPdfSurface(TPdfCanvas& canvas) : canvas_(canvas) {}

  double PageHeight() const override { return canvas_.PageHeight(); }
  // BeginPage and EndPage bracket a page's records in one "q" ... "Q" pair, so whatever state
  // those records set is taken back when the page ends.
  void BeginPage() override { canvas_.SaveGraphicsState(); }
  void EndPage() override {
    canvas_.RestoreGraphicsState();
    // The "Q" took back the font the records set: the next text on the page writes its own.
    if (canvas_.HasPage()) canvas_.GetPage()->writtenFont = nullptr;
  }

  // Pushes the page's remembered font, font size, word space and horizontal scaling before writing
  // "q". RestoreGraphicsState pops them after "Q", so each entry in saved_ stands for one "q"
  // written through this surface.
  void SaveGraphicsState() override {
    TPdfPage* page = canvas_.GetPage();
    saved_.push_back({page->writtenFont, page->writtenFontSize, page->wordSpace, page->horizontalScaling});
    canvas_.SaveGraphicsState();
  }
  void RestoreGraphicsState() override {
    canvas_.RestoreGraphicsState();
    // "Q" gives the PDF back the font and text spacing it had at "q": so must the page's
    // memory of them be.
    if (saved_.empty()) return;
    // Copied before pop_back, which destroys the stored element.
    const Saved s = saved_.back();
    saved_.pop_back();
    TPdfPage* page = canvas_.GetPage();
    page->writtenFont = s.writtenFont;
    page->writtenFontSize = s.writtenFontSize;
    page->wordSpace = s.wordSpace;
    page->horizontalScaling = s.scaling;
  }
  void SetRGBFillColor(TColor color) override { canvas_.SetRGBFillColor(color); }
  void SetRGBStrokeColor(TColor color) override { canvas_.SetRGBStrokeColor(color); }
  void SetLineWidth(double width) override { canvas_.SetLineWidth(width); }
  void SetDash(const std::vector<int>& dash, int phase) override { canvas_.SetDash(dash, phase); }
  void SetLineCap(int cap) override { canvas_.SetLineCap(cap); }
  void SetMiterLimit(double limit) override { canvas_.SetMiterLimit(limit); }

  void MoveTo(double x, double y) override { canvas_.MoveTo(x, y); }
  void LineTo(double x, double y) override { canvas_.LineTo(x, y); }
  void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) override {
    canvas_.CurveTo(x1, y1, x2, y2, x3, y3);
  }
  void Rectangle(double x, double y, double width, double height) override { canvas_.Rectangle(x, y, width, height); }
  void Ellipse(double x, double y, double width, double height) override { canvas_.Ellipse(x, y, width, height); }
  void RoundRect(double x1, double y1, double x2, double y2, double cornerWidth, double cornerHeight) override {
    canvas_.RoundRect(x1, y1, x2, y2, cornerWidth, cornerHeight);
  }
  void ClosePath() override { canvas_.ClosePath(); }
  void Clip() override { canvas_.Clip(); }
  // None ends the path unpainted; the two EvenOdd cases use the even-odd fill rule for their fill;
  // FillStroke fills and strokes the same path.
  void PaintPath(Paint paint) override {
    switch (paint) {
      case Paint::None: canvas_.NewPath(); break;
      case Paint::Stroke: canvas_.Stroke(); break;
      case Paint::Fill: canvas_.Fill(); break;
      case Paint::EvenOddFill: canvas_.EoFill(); break;
      case Paint::FillStroke: canvas_.FillStroke(); break;
      case Paint::EvenOddFillStroke: canvas_.EoFillStroke(); break;
    }
  }

  // False when the canvas returns no font for this logical font, so the caller learns that the
  // selection failed.
  bool SetFontFromLogFont(const TLogFont& logFont, double size) override {
    return canvas_.SetFontFromLogFont(logFont, size) != nullptr;
  }
  double UnicodeTextWidth(std::u16string_view text) override { return canvas_.UnicodeTextWidth(text); }
  void SelectFontFor(std::u16string_view text, bool glyphIds) override { canvas_.SelectFontFor(text, glyphIds); }
  void SetWordSpace(double wordSpace) override { canvas_.SetWordSpace(wordSpace); }
  void SetHorizontalScaling(double scaling) override { canvas_.SetHorizontalScaling(scaling); }
  void BeginText() override { canvas_.BeginText(); }
  void EndText() override { canvas_.EndText(); }
  void MoveTextPoint(double x, double y) override { canvas_.MoveTextPoint(x, y); }
  void SetTextMatrix(double a, double b, double c, double d, double x, double y) override {
    canvas_.SetTextMatrix(a, b, c, d, x, y);
  }
  void ShowText(std::u16string_view text) override { canvas_.ShowText(text); }
  void ShowGlyphs(const uint16_t* glyphs, size_t count) override { canvas_.ShowGlyphs(glyphs, count); }

  // Images are placed through the document rather than the canvas, with the target box and an
  // optional clip box (null for none).
  void DrawBitmap(const TPdfBitmap& bitmap, const TPdfBox& box, const TPdfBox* clip) override {
    canvas_.GetDoc()->CreateOrGetImage(bitmap, &box, clip);
  }
  void DrawJpeg(const TPdfJpeg& jpeg, const TPdfBox& box, const TPdfBox* clip) override {
    canvas_.GetDoc()->CreateOrGetJpeg(jpeg, &box, clip);
  }

  // Without outlines enabled in the document, the entry is dropped silently.
  void Outline(std::string_view title, int level, double top) override {
    TPdfDocument* doc = canvas_.GetDoc();
    if (doc->UseOutlines()) doc->CreateOutline(title, level, top);
  }
  // A name the document rejects with EPdfInvalidValue yields false rather than an exception; any
  // other exception still propagates to the caller.
  bool Bookmark(std::string_view name, double top) override {
    try {
      canvas_.GetDoc()->CreateBookMark(name, top);
    } catch (const EPdfInvalidValue&) {
      return false;
    }
    return true;
  }
  void Link(const TPdfBox& box, std::string_view bookmarkName) override {
    canvas_.GetDoc()->CreateLink(box, bookmarkName);
  }

 private:
  // The text state saved by one "q"; scaling holds the page's horizontalScaling.
  struct Saved {
    TPdfFont* writtenFont;
    double writtenFontSize, wordSpace, scaling;
  };
  TPdfCanvas& canvas_;
  std::vector<Saved> saved_;
};

}  // namespace

// Copies the placement arguments into one TMetafilePlacement, takes the printer resolution from
// the document, and plays the data through a surface over this canvas; the report it returns is
// PlayMetafile's.
TPdfRenderReport TPdfCanvas::RenderMetaFile(const uint8_t* data, size_t size, double scaleFactor, double xOffset,
                                            double yOffset, uint8_t positioning, double kernBottom, double kernTop,
                                            uint8_t clipping) {
  TMetafilePlacement placement;
  placement.scale = scaleFactor;
  placement.offsetX = xOffset;
  placement.offsetY = yOffset;
  placement.textPositioning = positioning;
  placement.kerningBottom = kernBottom;
  placement.kerningTop = kernTop;
  placement.textClipping = clipping;
  // Both resolution fields are filled through the out-parameters from the document's default
  // printer resolution.
  GetDoc()->GetDefaultPrinterResolution(placement.printerPpiX, placement.printerPpiY);
  // The surface holds a reference to this canvas and lives only for this call, so its saved_ stack
  // starts empty on every rendering.
  TPdfSurface surface(*this);
  return PlayMetafile({data, size}, surface, placement);
}

}  // namespace pdf
