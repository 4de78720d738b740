// The one interpreter of a report page's metafile records (emf_records.h): it walks the records,
// keeps their device state (objects, the saved states, the window, viewport and world mapping,
// the clip, the path bracket) and works out where every line, fill, picture and run of text
// goes, then hands the drawing to a surface. The PDF canvas is one surface, the preview's and
// the printer's QPainter the other, so that screen, paper and PDF draw the same page.
//
// A surface draws in the PDF's page space: points (72 per inch), y upward from the page's lower
// edge. The walk writes colours, pen and text settings before a path starts, never paints
// without a path, and matches every SaveGraphicsState with a RestoreGraphicsState.
//
// Bad records never raise: a record that is too short, whose counts or offsets do not fit, or
// that names an object slot outside the header's count is left out and counted in the report.
// Only running out of memory (or a failing stream) raises.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "pdf/pdf.h"

namespace pdf {

// What the walk draws with. Coordinates are page points, y upward.
class TMetafileSurface {
 public:
  virtual ~TMetafileSurface() = default;

  // The height of the page in points, for turning the records' downward y.
  virtual double PageHeight() const = 0;
  // The page's records start and end: whatever they set ends with them.
  virtual void BeginPage() = 0;
  virtual void EndPage() = 0;

  // The graphics state: colours, line settings, word spacing, scaling and the clip. A restore
  // gives back what the matching save found.
  virtual void SaveGraphicsState() = 0;
  virtual void RestoreGraphicsState() = 0;
  virtual void SetRGBFillColor(TColor color) = 0;
  virtual void SetRGBStrokeColor(TColor color) = 0;
  virtual void SetLineWidth(double width) = 0;
  // Dashes and gaps in points; empty: a solid line.
  virtual void SetDash(const std::vector<int>& dash, int phase) = 0;
  // 0 flat, 1 round, 2 square.
  virtual void SetLineCap(int cap) = 0;
  virtual void SetMiterLimit(double limit) = 0;

  // The path, painted (and so ended) by PaintPath.
  virtual void MoveTo(double x, double y) = 0;
  virtual void LineTo(double x, double y) = 0;
  virtual void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) = 0;
  virtual void Rectangle(double x, double y, double width, double height) = 0;
  virtual void Ellipse(double x, double y, double width, double height) = 0;
  virtual void RoundRect(double x1, double y1, double x2, double y2, double cornerWidth, double cornerHeight) = 0;
  virtual void ClosePath() = 0;
  // The path, once painted, also narrows the clip.
  virtual void Clip() = 0;
  enum class Paint : uint8_t { None, Stroke, Fill, EvenOddFill, FillStroke, EvenOddFillStroke };
  virtual void PaintPath(Paint paint) = 0;

  // Text. The font is chosen for the text to come (false when none can be had); widths are in
  // points at its size.
  virtual bool SetFontFromLogFont(const TLogFont& logFont, double size) = 0;
  virtual double UnicodeTextWidth(std::u16string_view text) = 0;
  // Sets now the font the text will start in, so that it outlives a group the text is drawn in.
  virtual void SelectFontFor(std::u16string_view text, bool glyphIds) = 0;
  virtual void SetWordSpace(double wordSpace) = 0;
  // Percent.
  virtual void SetHorizontalScaling(double scaling) = 0;
  virtual void BeginText() = 0;
  virtual void EndText() = 0;
  // From the start of the current line.
  virtual void MoveTextPoint(double x, double y) = 0;
  virtual void SetTextMatrix(double a, double b, double c, double d, double x, double y) = 0;
  virtual void ShowText(std::u16string_view text) = 0;
  virtual void ShowGlyphs(const uint16_t* glyphs, size_t count) = 0;

  // A picture drawn into a box, cut to the clip box when there is one.
  virtual void DrawBitmap(const TPdfBitmap& bitmap, const TPdfBox& box, const TPdfBox* clip) = 0;
  virtual void DrawJpeg(const TPdfJpeg& jpeg, const TPdfBox& box, const TPdfBox* clip) = 0;

  // The document's outline, bookmarks and links; top is a y on the page. Bookmark is false
  // when the document refuses the name.
  virtual void Outline(std::string_view title, int level, double top) = 0;
  virtual bool Bookmark(std::string_view name, double top) = 0;
  virtual void Link(const TPdfBox& box, std::string_view bookmarkName) = 0;
};

// How the page is placed on the surface and how text is spread to its advances.
struct TMetafilePlacement {
  // Points per logical unit are scale * 72 / 96; offsets in points from the page's left and
  // top edge.
  double scale = 1;
  double offsetX = 0;
  double offsetY = 0;
  // 0 horizontal scaling, 1 word spacing, 2 character positions; scaling between the kerning
  // bounds (percent) is left out.
  uint8_t textPositioning = 1;
  double kerningBottom = 99;
  double kerningTop = 101;
  // 0: text is clipped to its record's rectangle.
  uint8_t textClipping = 0;
  // The printer resolution the metric mapping modes are worked out with.
  int printerPpiX = 300;
  int printerPpiY = 300;
};

// Walks a page's records onto a surface. Without a metafile header nothing is drawn and the
// report says why.
TPdfRenderReport PlayMetafile(std::span<const uint8_t> page, TMetafileSurface& surface,
                              const TMetafilePlacement& placement = {});

}  // namespace pdf
