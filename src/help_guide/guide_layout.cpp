/*
 * Lays out the guide's blocks as pages of placed texts, rules, boxes and pictures. A Composer
 * walks the blocks in order with a cursor y_ that falls from kContentTop toward kContentBottom.
 * Each block kind breaks its text into lines, asks Need for room, and draws through Lines,
 * DrawLine or Boxed. The flag fresh_ marks a page with nothing on it yet: Space adds no gap there
 * and Need never breaks it. Page 1 holds the title and contents, and running heads and feet go on
 * every later page once all pages exist. LayOutGuide repeats the whole layout until the contents
 * page numbers stop changing.
 */
#include "help_guide/guide_layout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

namespace help_guide {

namespace {

// Colours as Windows writes them: 0x00BBGGRR.
constexpr pdf::TColor Rgb(int r, int g, int b) { return (b << 16) | (g << 8) | r; }
constexpr pdf::TColor kInk = Rgb(0, 0, 0);
constexpr pdf::TColor kHeadingInk = Rgb(20, 50, 110);
constexpr pdf::TColor kQuietInk = Rgb(105, 105, 105);
constexpr pdf::TColor kProgramInk = Rgb(0, 70, 140);
constexpr pdf::TColor kButtonFill = Rgb(236, 236, 236);
constexpr pdf::TColor kButtonFrame = Rgb(150, 150, 150);
constexpr pdf::TColor kRuleInk = Rgb(170, 170, 170);
constexpr pdf::TColor kNoteFill = Rgb(255, 247, 224);
constexpr pdf::TColor kNoteBar = Rgb(230, 140, 0);
constexpr pdf::TColor kCodeFill = Rgb(243, 243, 243);
constexpr pdf::TColor kTableHeadFill = Rgb(228, 232, 240);

// Page coordinates grow upward: the content area runs from kContentTop down to kContentBottom, so
// the cursor moves by subtraction.
constexpr double kContentLeft = kLeftMargin;
constexpr double kContentWidth = kPageWidth - kLeftMargin - kRightMargin;
constexpr double kContentTop = kPageHeight - kTopMargin;
constexpr double kContentBottom = kBottomMargin;
// A 96-dpi screenshot pixel in points: the windows come out at their own size.
constexpr double kPointsPerPixel = 72.0 / 96.0;

constexpr const char* kSans = "Arial";
constexpr const char* kMono = "Courier New";

TextStyle Style(const char* family, int style, double size, pdf::TColor color, bool fixed = false) {
  TextStyle s;
  s.family = family;
  s.style = style;
  s.size = size;
  s.color = color;
  s.fixedPitch = fixed;
  return s;
}

// Body text at a size; headings are all bold and in their own colour.
InlineLook LookOf(double size, pdf::TColor ink = kInk, bool heading = false) {
  // Mono and button text are set at 92% of the size; buttons are always bold black, and program
  // names use kProgramInk only outside headings.
  InlineLook look;
  const int weight = heading ? pdf::fsBold : 0;
  look.plain = Style(kSans, weight, size, ink);
  look.bold = Style(kSans, pdf::fsBold, size, ink);
  look.mono = Style(kMono, weight, size * 0.92, ink, true);
  look.button = Style(kSans, pdf::fsBold, size * 0.92, kInk);
  look.program = Style(kSans, weight, size, heading ? ink : kProgramInk);
  look.buttonPadding = size * 0.25;
  return look;
}

struct LineMetrics {
  double height;  // from one baseline to the next
  double ascent;  // from the top of the line to its baseline
};
// At 10.5 pt a line takes 14.49 pt and its baseline sits 10.5 pt below its top.
LineMetrics MetricsOf(double size) { return {size * 1.38, size * 1.0}; }

class Composer {
 public:
  Composer(const GuideSource& guide, const PictureSizes& pictures, const Measurer& measurer,
           const std::vector<int>& headingPages)
      : guide_(guide), pictures_(pictures), measurer_(measurer), headingPages_(headingPages) {}

  GuideLayout Compose() {
    TitlePage();
    for (std::size_t i = 0; i < guide_.blocks.size(); ++i) {
      const Block& block = guide_.blocks[i];
      // Headings get the next block so they can keep its start on their page.
      const Block* next = i + 1 < guide_.blocks.size() ? &guide_.blocks[i + 1] : nullptr;
      const bool item = block.kind == BlockKind::Bullet || block.kind == BlockKind::Numbered;
      // Adds a 4 pt gap when a run of bullet or numbered items ends, not between items.
      if (afterItem_ && !item) Space(4);
      afterItem_ = item;
      switch (block.kind) {
        case BlockKind::Chapter: Chapter(block); break;
        case BlockKind::Section: Section(block, next); break;
        case BlockKind::SubHeading: SubHeading(block, next); break;
        case BlockKind::Paragraph: Paragraph(block.text, LookOf(10.5), kContentLeft, kContentWidth, 6); break;
        case BlockKind::Bullet:
        case BlockKind::Numbered: Item(block); break;
        case BlockKind::Note: Note(block); break;
        case BlockKind::Code: Code(block); break;
        case BlockKind::Table: Table(block); break;
        case BlockKind::Picture: Picture(block); break;
      }
    }
    // Runs after all blocks so the total page count in the feet is final.
    RunningHeadsAndFeet();
    layout_.pages = std::move(pages_);
    return std::move(layout_);
  }

 private:
  LaidPage& Page() { return pages_.back(); }
  int PageNumber() const { return static_cast<int>(pages_.size()); }

  // The page records the chapter current when it is opened; that title becomes its running head.
  void NewPage() {
    pages_.emplace_back();
    chapterOfPage_.push_back(chapter_);
    y_ = kContentTop;
    fresh_ = true;
  }

  // Room for `height` below the cursor, on a new page when this one is full.
  void Need(double height) {
    // A fresh page is never left, so a block taller than a page is drawn there rather than pushing
    // pages forever.
    if (!fresh_ && y_ - height < kContentBottom) NewPage();
  }

  void Space(double height) {
    if (!fresh_) y_ -= height;
  }

  double Room() const { return y_ - kContentBottom; }

  // A button segment first gets a rounded grey frame, so its text is drawn over it: the frame
  // reaches from 0.32 size below the baseline to 1.28 size high and is padded by buttonPadding on
  // each side.
  void DrawLine(const LaidLine& line, const InlineLook& look, double x, double baseline) {
    for (const Segment& segment : line.segments) {
      const TextStyle& style = look.Of(segment.style);
      if (segment.style == RunStyle::Button) {
        PageBox frame;
        frame.x = x + segment.x - look.buttonPadding;
        frame.y = baseline - style.size * 0.32;
        frame.width = segment.width + 2 * look.buttonPadding;
        frame.height = style.size * 1.28;
        frame.fill = kButtonFill;
        frame.stroke = kButtonFrame;
        frame.radius = 2;
        Page().boxes.push_back(frame);
      }
      Page().texts.push_back({x + segment.x, baseline, style, segment.text});
    }
  }

  // Lines one under the other from the cursor; a paragraph breaks between
  // pages where no line is left alone on either page.
  void Lines(const std::vector<LaidLine>& lines, const InlineLook& look, double x,
             const std::function<void(std::size_t, double)>& beside = {}) {
    const LineMetrics m = MetricsOf(look.plain.size);
    std::size_t i = 0;
    while (i < lines.size()) {
      const std::size_t left = lines.size() - i;
      // Counts the whole lines that fit in the room left; the 1e-9 keeps an exact fit from
      // rounding down to one less.
      std::size_t fit = static_cast<std::size_t>(std::max(0.0, std::floor(Room() / m.height + 1e-9)));
      // A fresh page takes at least one line, so the loop always moves on.
      if (fresh_) fit = std::max<std::size_t>(fit, 1);
      if (fit < left) {
        // If only one of several lines fits, all of them go to the next page. If all but one fit,
        // one more is carried over: with 5 lines and room for 4, 3 are drawn here and 2 on the
        // next page.
        if (fit == 1 && left >= 2 && !fresh_)
          fit = 0;
        else if (left - fit == 1 && fit >= 2)
          --fit;
      }
      // The new page is fresh, so the next round fits at least one line.
      if (fit == 0) {
        NewPage();
        continue;
      }
      for (std::size_t n = 0; n < std::min(fit, left); ++n, ++i) {
        const double baseline = y_ - m.ascent;
        DrawLine(lines[i], look, x, baseline);
        // The callback gets the line index and baseline so markers and page numbers can sit on the
        // same line.
        if (beside) beside(i, baseline);
        y_ -= m.height;
        fresh_ = false;
      }
    }
  }

  void Paragraph(const Inline& text, const InlineLook& look, double x, double width, double after) {
    Lines(BreakLines(text, look, width, measurer_), look, x);
    // The gap after a paragraph is taken even at a page's foot, which may leave y_ below
    // kContentBottom until the next Need.
    y_ -= after;
  }

  void TitlePage() {
    NewPage();
    if (!guide_.titleLines.empty()) {
      // The first title line is 34 pt bold in heading ink, the second 18 pt bold, the rest 13 pt
      // regular; each is centred on its measured width.
      y_ -= 110;
      for (std::size_t i = 0; i < guide_.titleLines.size(); ++i) {
        const double size = i == 0 ? 34 : i == 1 ? 18 : 13;
        const TextStyle style = Style(kSans, i < 2 ? pdf::fsBold : 0, size, i == 0 ? kHeadingInk : kInk);
        const double width = measurer_.Width(style, guide_.titleLines[i]);
        y_ -= size * 1.1;
        Page().texts.push_back({kContentLeft + (kContentWidth - width) / 2, y_, style, guide_.titleLines[i]});
        y_ -= i == 0 ? 18 : 8;
      }
      y_ -= 30;
      Page().rules.push_back({kContentLeft, y_, kContentLeft + kContentWidth, y_, kHeadingInk, 1.2, false});
      y_ -= 36;
    }
    // Marks the page as used, so a contents page without title lines still breaks through Need and
    // spaces out through Space.
    fresh_ = false;
    const TextStyle heading = Style(kSans, pdf::fsBold, 16, kHeadingInk);
    Page().texts.push_back({kContentLeft, y_, heading, "İçindekiler"});
    y_ -= 22;
    std::size_t entry = 0;
    for (const Block& block : guide_.blocks) {
      if (block.kind != BlockKind::Chapter && block.kind != BlockKind::Section) continue;
      const bool chapter = block.kind == BlockKind::Chapter;
      // Entries follow the same Chapter and Section order in which Compose fills layout_.contents.
      // On the first pass the list is empty, so every entry shows 0.
      const int page = entry < headingPages_.size() ? headingPages_[entry] : 0;
      ++entry;
      const InlineLook look = chapter ? LookOf(10.5, kInk, true) : LookOf(10);
      const double indent = chapter ? 0 : 16;
      const double numberColumn = 34;
      if (chapter) Space(5);
      Need(MetricsOf(look.plain.size).height);
      const std::vector<LaidLine> lines =
          BreakLines(block.text, look, kContentWidth - indent - numberColumn, measurer_);
      const std::string number = std::to_string(page);
      // On an entry's last line only, the page number is set flush right and a leader rule runs
      // from 4 pt after the text to 4 pt before the number, when there is room between them.
      Lines(lines, look, kContentLeft + indent, [&](std::size_t i, double baseline) {
        if (i + 1 != lines.size()) return;
        const double numberWidth = measurer_.Width(look.plain, number);
        const double right = kContentLeft + kContentWidth;
        Page().texts.push_back({right - numberWidth, baseline, look.plain, number});
        const double from = kContentLeft + indent + lines[i].width + 4;
        const double to = right - numberWidth - 4;
        if (to > from) Page().rules.push_back({from, baseline + 1, to, baseline + 1, kQuietInk, 0.7, true});
      });
    }
  }

  void Chapter(const Block& block) {
    // chapter_ is set before NewPage so that the chapter's own first page carries its title as
    // running head.
    chapter_ = PlainText(block.text);
    NewPage();
    // The contents entry has level 1 and the page just opened.
    layout_.contents.push_back({chapter_, 1, PageNumber()});
    Page().marks.push_back({chapter_, 1, y_ + 6});
    const InlineLook look = LookOf(20, kHeadingInk, true);
    y_ -= 6;
    Lines(BreakLines(block.text, look, kContentWidth, measurer_), look, kContentLeft);
    // The rule sits 4 pt above the cursor, just under the heading's last line.
    Page().rules.push_back({kContentLeft, y_ + 4, kContentLeft + kContentWidth, y_ + 4, kHeadingInk, 1.2, false});
    y_ -= 12;
  }

  // A heading keeps at least the first lines of what follows on its page.
  double KeepWithNext(const Block* next) const {
    if (!next) return 0;
    if (next->kind == BlockKind::Picture) return PictureHeight(*next) + 30;
    if (next->kind == BlockKind::Table) return 60;
    return 3 * MetricsOf(10.5).height;
  }

  void Section(const Block& block, const Block* next) {
    const InlineLook look = LookOf(13.5, kHeadingInk, true);
    const std::vector<LaidLine> lines = BreakLines(block.text, look, kContentWidth, measurer_);
    Space(12);
    // The kept room is capped at the content height less 60, so a very tall picture after a
    // heading cannot make the demand exceed what a fresh page offers.
    Need(lines.size() * MetricsOf(13.5).height + 8 + std::min(KeepWithNext(next), kContentTop - kContentBottom - 60));
    const std::string title = PlainText(block.text);
    // Recorded after Need, so the contents entry names the page the heading actually lands on.
    layout_.contents.push_back({title, 2, PageNumber()});
    Page().marks.push_back({title, 2, y_ + 4});
    Lines(lines, look, kContentLeft);
    y_ -= 4;
  }

  void SubHeading(const Block& block, const Block* next) {
    const InlineLook look = LookOf(11.5, kInk, true);
    const std::vector<LaidLine> lines = BreakLines(block.text, look, kContentWidth, measurer_);
    Space(6);
    // Subheadings keep their text with what follows like sections, but get no contents entry or
    // mark.
    Need(lines.size() * MetricsOf(11.5).height + std::min(KeepWithNext(next), kContentTop - kContentBottom - 60));
    Lines(lines, look, kContentLeft);
    y_ -= 2;
  }

  void Item(const Block& block) {
    const InlineLook look = LookOf(10.5);
    const double markerIndent = 8, textIndent = 24;
    const std::vector<LaidLine> lines = BreakLines(block.text, look, kContentWidth - textIndent, measurer_);
    const bool numbered = block.kind == BlockKind::Numbered;
    const std::string marker = numbered ? block.marker : "\u2022";
    Lines(lines, look, kContentLeft + textIndent, [&](std::size_t i, double baseline) {
      if (i != 0) return;
      const double width = measurer_.Width(look.plain, marker);
      // Numbers are set flush right 5 pt before the text column; bullets start 8 pt in from the
      // margin.
      const double x = numbered ? kContentLeft + textIndent - 5 - width : kContentLeft + markerIndent;
      Page().texts.push_back({x, baseline, look.plain, marker});
    });
    y_ -= 3;
  }

  // Lines in a shaded box that may go on over pages, one box per page.
  void Boxed(const std::vector<LaidLine>& lines, const InlineLook& look, double inset, double padding, pdf::TColor fill,
             pdf::TColor bar, pdf::TColor frame) {
    const LineMetrics m = MetricsOf(look.plain.size);
    Space(2);
    // The box starts only where at least three lines, or all of them if fewer, fit with their
    // padding.
    Need(std::min<double>(lines.size(), 3) * m.height + 2 * padding);
    std::size_t i = 0;
    while (i < lines.size()) {
      // A page that cannot take one line with its padding is left before the box starts.
      if (Room() < m.height + 2 * padding) NewPage();
      const double top = y_;
      // The box goes under the buttons its lines draw.
      const std::size_t under = Page().boxes.size();
      y_ -= padding;
      // Lines go on while another one and the bottom padding fit; the second test lets each box
      // take at least one line.
      while (i < lines.size() && (Room() >= m.height + padding || y_ == top - padding)) {
        DrawLine(lines[i], look, kContentLeft + inset, y_ - m.ascent);
        y_ -= m.height;
        ++i;
      }
      y_ -= padding;
      fresh_ = false;
      PageBox box;
      box.x = kContentLeft;
      box.y = y_;
      box.width = kContentWidth;
      box.height = top - y_;
      box.fill = fill;
      box.stroke = frame;
      std::vector<PageBox> behind{box};
      // A negative colour means none: notes get a 3 pt stripe and no frame, code gets a frame and
      // no stripe.
      if (bar >= 0) {
        PageBox stripe = box;
        stripe.width = 3;
        stripe.fill = bar;
        stripe.stroke = -1;
        behind.push_back(stripe);
      }
      // The background and stripe are inserted before the boxes this page's lines added, so button
      // frames drawn inside the box stay on top.
      Page().boxes.insert(Page().boxes.begin() + static_cast<std::ptrdiff_t>(under), behind.begin(), behind.end());
      // Lines left over go on in a new box on a new page.
      if (i < lines.size()) NewPage();
    }
    y_ -= 8;
  }

  void Note(const Block& block) {
    const InlineLook look = LookOf(10);
    Boxed(BreakLines(block.text, look, kContentWidth - 24, measurer_), look, 14, 6, kNoteFill, kNoteBar, -1);
  }

  void Code(const Block& block) {
    InlineLook look = LookOf(9.5);
    // Plain is set to the mono style so that Boxed takes its line height from the mono size (9.5 ×
    // 0.92).
    look.plain = look.mono;
    std::vector<LaidLine> lines;
    for (const std::string& text : block.lines) {
      // Blanks are kept as they stand: they line the columns up.
      Inline runs{{RunStyle::Mono, text}};
      const double width = measurer_.Width(look.mono, text);
      // An empty source line stays as an empty line, keeping its height in the box.
      if (text.empty()) {
        lines.emplace_back();
      } else if (width <= kContentWidth - 20) {
        // A line that fits is kept as one segment with its spaces untouched; only longer lines go
        // through BreakLines.
        lines.push_back({{{RunStyle::Mono, text, 0, width}}, width});
      } else {
        for (LaidLine& line : BreakLines(runs, look, kContentWidth - 20, measurer_)) lines.push_back(std::move(line));
      }
    }
    Boxed(lines, look, 10, 5, kCodeFill, -1, kRuleInk);
  }

  void Table(const Block& block) {
    const InlineLook body = LookOf(9.5);
    const InlineLook head = LookOf(9.5, kInk, true);
    // The first row is the heading row, and every row is read with as many cells as it has.
    const std::size_t columns = block.rows.front().size();
    const double pad = 4;
    std::vector<double> least(columns, 0), most(columns, 0);
    for (std::size_t r = 0; r < block.rows.size(); ++r) {
      const InlineLook& look = r == 0 ? head : body;
      for (std::size_t c = 0; c < columns; ++c) {
        // least holds each column's widest word and most its unbroken text, both with 4 pt padding
        // on each side.
        least[c] = std::max(least[c], WidestWord(block.rows[r][c], look, measurer_) + 2 * pad);
        most[c] = std::max(most[c], NaturalWidth(block.rows[r][c], look, measurer_) + 2 * pad);
      }
    }
    const std::vector<double> widths = ColumnWidths(least, most, kContentWidth);
    auto rowLines = [&](std::size_t r) {
      std::vector<std::vector<LaidLine>> cells;
      for (std::size_t c = 0; c < columns; ++c)
        cells.push_back(BreakLines(block.rows[r][c], r == 0 ? head : body, widths[c] - 2 * pad, measurer_));
      return cells;
    };
    const LineMetrics m = MetricsOf(9.5);
    auto heightOf = [&](const std::vector<std::vector<LaidLine>>& cells) {
      std::size_t tallest = 1;
      for (const auto& cell : cells) tallest = std::max(tallest, cell.size());
      // A row is as tall as its tallest cell, counting an empty cell as one line, plus 3 pt above
      // and below.
      return tallest * m.height + 2 * 3.0;
    };
    const auto heading = rowLines(0);
    const double headingHeight = heightOf(heading);
    // The heading row gets a tinted fill under its text. Each row draws its bottom rule, its left
    // edge and a rule after each column, so one row's bottom serves as the next row's top.
    auto drawRow = [&](const std::vector<std::vector<LaidLine>>& cells, bool isHeading, double height) {
      const double top = y_;
      double x = kContentLeft;
      if (isHeading) {
        PageBox fill;
        fill.x = kContentLeft;
        fill.y = top - height;
        fill.width = kContentWidth;
        fill.height = height;
        fill.fill = kTableHeadFill;
        Page().boxes.push_back(fill);
      }
      for (std::size_t c = 0; c < columns; ++c) {
        double baseline = top - 3 - m.ascent;
        for (const LaidLine& line : cells[c]) {
          DrawLine(line, isHeading ? head : body, x + pad, baseline);
          baseline -= m.height;
        }
        x += widths[c];
      }
      const double bottom = top - height;
      Page().rules.push_back({kContentLeft, bottom, kContentLeft + kContentWidth, bottom, kRuleInk, 0.5, false});
      Page().rules.push_back({kContentLeft, top, kContentLeft, bottom, kRuleInk, 0.5, false});
      x = kContentLeft;
      for (std::size_t c = 0; c < columns; ++c) {
        x += widths[c];
        Page().rules.push_back({x, top, x, bottom, kRuleInk, 0.5, false});
      }
      y_ = bottom;
      fresh_ = false;
    };
    // The heading row is repeated at the top of each page the table reaches, under a top rule.
    auto startOnPage = [&] {
      Page().rules.push_back({kContentLeft, y_, kContentLeft + kContentWidth, y_, kRuleInk, 0.5, false});
      drawRow(heading, true, headingHeight);
    };
    Space(4);
    const auto first = block.rows.size() > 1 ? rowLines(1) : heading;
    // The heading starts only with room for the first body row too; a table with a heading row
    // alone reserves the heading's height twice.
    Need(headingHeight + heightOf(first));
    startOnPage();
    for (std::size_t r = 1; r < block.rows.size(); ++r) {
      const auto cells = r == 1 ? first : rowLines(r);
      const double height = heightOf(cells);
      // A row is never split: one that does not fit moves whole to a new page with the heading
      // repeated.
      if (Room() < height) {
        NewPage();
        startOnPage();
      }
      drawRow(cells, false, height);
    }
    y_ -= 10;
  }

  // Columns get at least their widest word; what is left goes to the columns
  // whose text would still wrap, in proportion to how much more they want.
  static std::vector<double> ColumnWidths(const std::vector<double>& least, const std::vector<double>& most,
                                          double total) {
    // If all columns fit unbroken, the spare width is spread by their natural widths: most
    // {100,150} in 400 gives 160 and 240. Otherwise, if the widest words fit, each column gets its
    // least plus a share of the spare width by most − least: least {50,100}, most {300,300} in 400
    // gives about 188.9 and 211.1. Failing both, the least widths are scaled down to the total.
    const double sumMost = std::accumulate(most.begin(), most.end(), 0.0);
    const double sumLeast = std::accumulate(least.begin(), least.end(), 0.0);
    std::vector<double> widths(most.size());
    if (sumMost <= total) {
      for (std::size_t c = 0; c < most.size(); ++c) widths[c] = most[c] + (total - sumMost) * most[c] / sumMost;
    } else if (sumLeast <= total) {
      const double want = sumMost - sumLeast;
      for (std::size_t c = 0; c < most.size(); ++c)
        widths[c] = least[c] + (want > 0 ? (total - sumLeast) * (most[c] - least[c]) / want : 0);
    } else {
      for (std::size_t c = 0; c < most.size(); ++c) widths[c] = total * least[c] / sumLeast;
    }
    return widths;
  }

  PictureSize SizeOf(const Block& block) const {
    const auto found = pictures_.find(block.picture);
    if (found == pictures_.end() || found->second.width <= 0 || found->second.height <= 0)
      throw GuideError(block.file + ":" + std::to_string(block.line) + ": no picture " + block.picture);
    return found->second;
  }

  // Screenshots keep their screen size unless the page is too small for them.
  void PictureBox(const Block& block, double& width, double& height) const {
    const PictureSize size = SizeOf(block);
    // At 0.75 pt per pixel an 800 pixel wide screenshot is 600 pt wide. It is only ever scaled
    // down, to the content width and to 60% of the content height.
    width = size.width * kPointsPerPixel;
    height = size.height * kPointsPerPixel;
    const double maxHeight = (kContentTop - kContentBottom) * 0.6;
    const double scale = std::min({1.0, kContentWidth / width, maxHeight / height});
    width *= scale;
    height *= scale;
  }

  double PictureHeight(const Block& block) const {
    double width = 0, height = 0;
    PictureBox(block, width, height);
    return height;
  }

  void Picture(const Block& block) {
    double width = 0, height = 0;
    PictureBox(block, width, height);
    const InlineLook caption = LookOf(9, kQuietInk);
    const std::vector<LaidLine> lines = BreakLines(block.text, caption, kContentWidth, measurer_);
    const LineMetrics m = MetricsOf(9);
    Space(6);
    // The picture and its whole caption start on the same page.
    Need(height + 6 + lines.size() * m.height);
    const double x = kContentLeft + (kContentWidth - width) / 2;
    Page().pictures.push_back({block.picture, x, y_ - height, width, height});
    // The frame lies half a point outside the picture and has no fill.
    Page().boxes.push_back({x - 0.5, y_ - height - 0.5, width + 1, height + 1, -1, kRuleInk, 0.5, 0});
    y_ -= height + 6;
    fresh_ = false;
    for (const LaidLine& line : lines) {
      DrawLine(line, caption, kContentLeft + (kContentWidth - line.width) / 2, y_ - m.ascent);
      y_ -= m.height;
    }
    y_ -= 8;
  }

  void RunningHeadsAndFeet() {
    const TextStyle head = Style(kSans, 0, 8.5, kQuietInk);
    const TextStyle foot = Style(kSans, 0, 9, kQuietInk);
    const std::string guideName = "Borvek2000 Yardım";
    const int count = PageNumber();
    // Page index 0 is the title page and gets no head or foot, so page index p is printed as page
    // p + 1, out of a count that includes the title page.
    for (std::size_t p = 1; p < pages_.size(); ++p) {
      LaidPage& page = pages_[p];
      const double headY = kPageHeight - 44;
      // Pages before the first chapter, such as further contents pages, get only the guide's name.
      if (!chapterOfPage_[p].empty()) page.texts.push_back({kContentLeft, headY, head, chapterOfPage_[p]});
      const double nameWidth = measurer_.Width(head, guideName);
      page.texts.push_back({kContentLeft + kContentWidth - nameWidth, headY, head, guideName});
      page.rules.push_back({kContentLeft, headY - 5, kContentLeft + kContentWidth, headY - 5, kRuleInk, 0.5, false});
      const std::string number = "Sayfa " + std::to_string(p + 1) + " / " + std::to_string(count);
      const double width = measurer_.Width(foot, number);
      page.texts.push_back({kContentLeft + (kContentWidth - width) / 2, 36, foot, number});
    }
  }

  const GuideSource& guide_;
  const PictureSizes& pictures_;
  const Measurer& measurer_;
  const std::vector<int>& headingPages_;
  std::vector<LaidPage> pages_;
  std::vector<std::string> chapterOfPage_;
  std::string chapter_;
  GuideLayout layout_;
  double y_ = kContentTop;
  bool fresh_ = true;
  bool afterItem_ = false;
};

}  // namespace

GuideLayout LayOutGuide(const GuideSource& guide, const PictureSizes& pictures, const Measurer& measurer) {
  // The contents page names the page of every heading, which is known only
  // once everything is laid out; its lines do not depend on the numbers, so a
  // second pass with them lays out the same pages.
  std::vector<int> pages;
  GuideLayout layout;
  // At most three passes are made; if the numbers still change, the third layout is returned as it
  // is.
  for (int pass = 0; pass < 3; ++pass) {
    layout = Composer(guide, pictures, measurer, pages).Compose();
    std::vector<int> found;
    for (const ContentsEntry& entry : layout.contents) found.push_back(entry.page);
    // The first pass runs with an empty list, so a guide with any chapter or section always takes
    // at least two passes.
    if (found == pages) break;
    pages = std::move(found);
  }
  return layout;
}

}  // namespace help_guide
