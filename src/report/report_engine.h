// The banded report engine: a report is a page set-up, its fonts and six bands (page header,
// column header, carry, detail, page footer, summary). Prepare() walks the rows twice, the first
// time only to count the pages for "Sayfa: n/N", and records every page as enhanced-metafile
// bytes at 96 units per inch: the preview and the printer replay them, the PDF writer translates
// them, so what the clerk sees, prints and saves is one page description.
//
// Text is measured with the PDF writer's font measuring, so a text that fits its cell here fits
// it on screen, on paper and in the PDF file alike. Every text run carries the advance of each
// of its characters and its cell as clipping rectangle.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/record.h"
#include "pdf/emf_records.h"

namespace report {

using pdf::EmfColor;

inline constexpr EmfColor kBlack = pdf::EmfRgb(0, 0, 0);
inline constexpr EmfColor kRed = pdf::EmfRgb(255, 0, 0);
inline constexpr EmfColor kSilver = pdf::EmfRgb(0xC0, 0xC0, 0xC0);
inline constexpr EmfColor kWhite = pdf::EmfRgb(255, 255, 255);

enum class Paper { A4, A3 };
enum class Orientation { Portrait, Landscape };

// Margins in millimetres.
struct Margins {
  double top = 15;
  double bottom = 15;
  double left = 15;
  double right = 15;
};

struct PageSetup {
  Paper paper = Paper::A4;
  Orientation orientation = Orientation::Portrait;
  Margins margins;

  // The page in 96-dpi pixels: A4 portrait 793 x 1123, A3 landscape 1587 x 1123.
  int Width() const;
  int Height() const;
  // A margin in pixels (millimetres at 96 dpi, rounded).
  static int Pixels(double millimetres);
  int Left() const { return Pixels(margins.left); }
  int Top() const { return Pixels(margins.top); }
  int Right() const { return Width() - Pixels(margins.right); }
  int Bottom() const { return Height() - Pixels(margins.bottom); }
  int ContentWidth() const { return Right() - Left(); }
};

struct FontSpec {
  std::string family = "Arial";
  double points = 8;
  bool bold = false;
  bool italic = false;
};

enum class Align { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
// What a text does that is wider than its cell: drawn in a smaller size until it fits (never
// below 5 pixels, then cut at the cell's edge), or broken into lines at its blanks (the band
// grows to hold them), or cut at the cell's edge.
enum class Fit { Shrink, Wrap, Clip };

struct CellStyle {
  EmfColor text = kBlack;
  std::optional<EmfColor> background;
};

// What a band's texts and hooks are printed for.
struct PrintContext {
  int page = 0;                       // 1-based
  int pageCount = 0;                  // 0 while the first pass counts the pages
  const core::Record* row = nullptr;  // the detail band's row
};

struct Cell {
  // Relative to the band: x from the left margin, y from the band's top.
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::string text;                                       // a fixed text ...
  std::function<std::string(const PrintContext&)> value;  // ... or one made at print time
  int font = 0;                                           // index into ReportDefinition::fonts
  Align align = Align::Left;
  VAlign valign = VAlign::Middle;
  Fit fit = Fit::Shrink;
  int padding = 2;
  bool frame = false;  // outlined with a one-pixel black line
  CellStyle style;
  // The per-cell print hook: may change the text colour and the background of this print.
  std::function<void(const PrintContext&, CellStyle&)> onPrint;
};

// A one-pixel black line inside a band (coordinates as for cells).
struct Rule {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
};

struct Band {
  int height = 0;  // 0: no such band
  std::vector<Cell> cells;
  std::vector<Rule> rules;
  // Printed only when this says so (the carry band is not printed on the first page).
  std::function<bool(const PrintContext&)> printIf;
};

struct ReportDefinition {
  PageSetup page;
  std::vector<FontSpec> fonts = {FontSpec{}};
  // Printed at the top of every page, in this order.
  Band pageHeader;
  Band columnHeader;
  Band carry;
  // Once for every row that beforeDetail lets through.
  Band detail;
  // At the foot of every page.
  Band pageFooter;
  // After the last row, on the last page (a new page when it does not fit).
  Band summary;
  // Running values back to their start: called at the start of each pass of every preparation.
  std::function<void()> reset;
  // Before a row: false leaves the row out of the print (row numbers and totals that the hooks
  // keep still count it).
  std::function<bool(const core::Record&)> beforeDetail;
  // After a row, printed or not: the running totals take it in here, so that a page's footer
  // holds exactly the rows on it and before it.
  std::function<void(const core::Record&)> afterDetail;
};

// Raised by a report's hooks for data it cannot print (an amount that is not a number); the
// message is Turkish and names the row and the field.
class ReportDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PreparedReport {
  int width = 0;  // page size in 96-dpi pixels
  int height = 0;
  std::vector<std::vector<uint8_t>> pages;  // one metafile per page
  std::string error;                        // when not empty: nothing was prepared
  bool Ok() const { return error.empty(); }
  int PageCount() const { return static_cast<int>(pages.size()); }
};

// Lays the rows out in two passes and records the pages. A report with no printed row still has
// one page: headers, zero totals, summary.
PreparedReport Prepare(const ReportDefinition& definition, const std::vector<core::Record>& rows);

// A text in a font as the engine lays it out: the advance of every UTF-16 unit in pixels (the
// rounded running sum, so the advances add up to the rounded width) and the font's ascent and
// descent at that size.
struct MeasuredText {
  std::u16string text;
  std::vector<int32_t> dx;
  int width = 0;
  int ascent = 0;
  int descent = 0;
};
MeasuredText MeasureText(const FontSpec& font, int emPixels, std::string_view utf8);

// The em height in pixels of a point size on the 96-dpi page.
int EmPixels(double points);

}  // namespace report
