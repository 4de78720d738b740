/*
 * Lays a report definition's bands out onto pages and records each page as an EMF drawing. Prepare
 * runs the Paginator twice over the same rows: a counting pass learns the page total, and a
 * recording pass passes that total to every print context. On each page the Paginator places the
 * page header, column header and carry bands at the top, the detail rows below them, the summary
 * after the last row and the footer at the foot. Each band's cells go to a PageDrawing, which
 * collects fills, lines and texts and writes them in layers when the page ends. FontWidths caches
 * character widths so that repeated measuring stays cheap.
 */
#include "report/report_engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "pdf/pdf.h"
#include "support/codepage.h"

namespace report {

namespace {

// No text is shrunk below this em height in pixels, even when it then still does not fit.
constexpr int kMinimumEm = 5;

// Halves round upward: 2.5 gives 3 and -2.5 gives -2.
int RoundToInt(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// The paper's short and long sides in 96-dpi pixels.
std::pair<int, int> Sides(Paper paper) { return paper == Paper::A3 ? std::pair{1123, 1587} : std::pair{793, 1123}; }

int StyleOf(const FontSpec& font) { return (font.bold ? pdf::fsBold : 0) | (font.italic ? pdf::fsItalic : 0); }

// The widths of one family and style, measured once per character: a report measures the same
// few dozen characters hundreds of thousands of times.
class FontWidths {
 public:
  // A -1 in the small table marks a character that has not been measured yet.
  explicit FontWidths(const FontSpec& font) : measure_(font.family, StyleOf(font)) { small_.fill(-1); }

  // Characters below the small table's size are cached in a flat array and all others in a hash
  // map, so the font measure is asked for each character only once.
  int CharWidth(char32_t c) {
    if (c < small_.size()) {
      int16_t& w = small_[c];
      if (w < 0) w = static_cast<int16_t>(measure_.CharWidth(c));
      return w;
    }
    auto found = more_.find(c);
    if (found != more_.end()) return found->second;
    const int w = measure_.CharWidth(c);
    more_.emplace(c, w);
    return w;
  }

  // Ascent and descent are cached per em height; the measure is asked at the em with its sign
  // flipped.
  std::pair<int, int> AscentDescent(int em) {
    auto found = metrics_.find(em);
    if (found != metrics_.end()) return found->second;
    const pdf::TTextMetrics m = measure_.MetricsAtHeight(-em);
    return metrics_.emplace(em, std::make_pair(m.ascent, m.descent)).first->second;
  }

 private:
  pdf::TFontMeasure measure_;
  std::array<int16_t, 0x250> small_{};
  std::unordered_map<char32_t, int> more_;
  std::map<int, std::pair<int, int>> metrics_;
};

// Widths are summed in thousandths of an em. Each character's advance is the difference between
// the rounded running totals, so rounding errors never add up along a line. At em 13 with three
// characters of 600, the totals are 8, 16 and 23 pixels, the advances are 8, 8 and 7, and the
// width is 23.
MeasuredText Measure(FontWidths& widths, int em, std::string_view utf8) {
  MeasuredText m;
  m.text.reserve(utf8.size());
  m.dx.reserve(utf8.size());
  int64_t sum = 0;  // 1/1000 em
  int placed = 0;   // pixels
  const char* p = utf8.data();
  const char* end = p + utf8.size();
  while (p < end) {
    int32_t c = support::NextUtf8Char(p, end);
    // Bytes that do not decode are measured and drawn as U+FFFD.
    if (c < 0) c = 0xFFFD;
    sum += widths.CharWidth(static_cast<char32_t>(c));
    const int upTo = static_cast<int>((sum * em + 500) / 1000);
    // A character outside the basic plane is sent as a surrogate pair. The second half gets an
    // advance of 0, so the pair moves the pen once.
    if (c >= 0x10000) {
      const char32_t v = static_cast<char32_t>(c) - 0x10000;
      m.text.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
      m.text.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
      m.dx.push_back(upTo - placed);
      m.dx.push_back(0);
    } else {
      m.text.push_back(static_cast<char16_t>(c));
      m.dx.push_back(upTo - placed);
    }
    placed = upTo;
  }
  m.width = placed;
  std::tie(m.ascent, m.descent) = widths.AscentDescent(em);
  return m;
}

// The lines of a text broken at its blanks (and at line feeds) so that each fits the width; a
// word wider than the width stands on a line of its own.
std::vector<std::string> BreakLines(FontWidths& widths, int em, std::string_view text, int width) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The loop runs while start is at most the text's size, so an empty text, or one ending in a
  // line feed, still yields a last empty line.
  while (start <= text.size()) {
    const size_t feed = text.find('\n', start);
    const std::string_view paragraph =
        text.substr(start, feed == std::string_view::npos ? std::string_view::npos : feed - start);
    // A line runs from its first word to its last one as written, blanks between them kept;
    // only the blanks where it breaks are dropped.
    size_t lineStart = std::string_view::npos;
    size_t lineEnd = 0;
    size_t i = 0;
    while (i < paragraph.size()) {
      while (i < paragraph.size() && paragraph[i] == ' ') ++i;
      if (i >= paragraph.size()) break;
      size_t j = paragraph.find(' ', i);
      if (j == std::string_view::npos) j = paragraph.size();
      // A line's first word is taken without measuring, which is how an over-wide word gets a line
      // of its own. Each later word stays on the line while the text from the line's first word to
      // the end of that word fits; otherwise the line closes at the previous word. With "ab cd"
      // and room for "ab" only, "ab" is emitted and "cd" starts the next line.
      if (lineStart == std::string_view::npos) {
        lineStart = i;
      } else if (Measure(widths, em, paragraph.substr(lineStart, j - lineStart)).width > width) {
        lines.emplace_back(paragraph.substr(lineStart, lineEnd - lineStart));
        lineStart = i;
      }
      lineEnd = j;
      i = j;
    }
    // A paragraph that is empty or holds only blanks still gives one empty line.
    lines.emplace_back(lineStart == std::string_view::npos ? std::string_view()
                                                           : paragraph.substr(lineStart, lineEnd - lineStart));
    if (feed == std::string_view::npos) break;
    start = feed + 1;
  }
  return lines;
}

struct Segment {
  int fixed;  // x of a vertical, y of a horizontal line
  int from;
  int to;
};

struct Fill {
  pdf::EmfRect box;  // exclusive right and bottom
  EmfColor colour;
};

struct TextRun {
  pdf::EmfPoint baseline;
  pdf::EmfRect clip;
  int font;  // index into the page's font keys
  EmfColor colour;
  MeasuredText measured;
};

// Union of the segments on each line, so shared cell borders are drawn once and a column rule
// down a page is one line.
std::vector<Segment> MergeSegments(std::vector<Segment> segments) {
  // After sorting by line and then by start, segments on one line that touch or overlap fold into
  // one: 0–10 and 10–20 at y 5 become 0–20.
  std::sort(segments.begin(), segments.end(),
            [](const Segment& a, const Segment& b) { return std::tie(a.fixed, a.from) < std::tie(b.fixed, b.from); });
  std::vector<Segment> merged;
  for (const Segment& s : segments) {
    if (!merged.empty() && merged.back().fixed == s.fixed && s.from <= merged.back().to) {
      merged.back().to = std::max(merged.back().to, s.to);
    } else {
      merged.push_back(s);
    }
  }
  return merged;
}

// One page's drawing, kept until the page is complete so that it can be recorded in layers
// (backgrounds, lines, text) with as few object changes as possible.
class PageDrawing {
 public:
  void AddFill(const pdf::EmfRect& box, EmfColor colour) {
    // A column shaded down the page is one rectangle.
    for (Fill& f : fills_) {
      // Every fill on the page is searched, not only the last one, for a box of the same colour
      // and columns whose bottom is this box's top.
      if (f.colour == colour && f.box.left == box.left && f.box.right == box.right && f.box.bottom == box.top) {
        f.box.bottom = box.bottom;
        return;
      }
    }
    fills_.push_back({box, colour});
  }
  // Vertical and horizontal lines are kept per x or y so they can be joined; any other line is
  // kept as given.
  void AddLine(int x1, int y1, int x2, int y2) {
    if (x1 == x2) {
      Extend(vertical_, {x1, std::min(y1, y2), std::max(y1, y2)});
    } else if (y1 == y2) {
      Extend(horizontal_, {y1, std::min(x1, x2), std::max(x1, x2)});
    } else {
      slanted_.push_back({x1, y1, x2, y2});
    }
  }
  void AddText(TextRun run) { texts_.push_back(std::move(run)); }

  // Cells are framed left to right and rows top to bottom, so a new border mostly continues the
  // last one drawn on its line: it is joined to it at once, and a page keeps a few hundred
  // segments to sort instead of four for every cell.
  static void Extend(std::unordered_map<int, std::vector<Segment>>& lines, const Segment& s) {
    std::vector<Segment>& line = lines[s.fixed];
    // Only the last segment on the line is tried. A segment that neither touches nor overlaps it
    // is appended and left for MergeSegments to join.
    if (!line.empty() && s.from <= line.back().to && s.to >= line.back().from) {
      line.back().from = std::min(line.back().from, s.from);
      line.back().to = std::max(line.back().to, s.to);
      return;
    }
    line.push_back(s);
  }
  static std::vector<Segment> All(const std::unordered_map<int, std::vector<Segment>>& lines) {
    std::vector<Segment> all;
    for (const auto& [fixed, segments] : lines) all.insert(all.end(), segments.begin(), segments.end());
    return MergeSegments(std::move(all));
  }

  // The page is written in three layers, fills first, then lines, then texts, so borders lie over
  // backgrounds and texts lie over both. Each brush and each font is created once per page and
  // selected only when it changes.
  std::vector<uint8_t> Record(int width, int height, const std::vector<std::pair<FontSpec, int>>& fonts) const {
    pdf::EmfWriter w(width, height);
    w.SetMapMode(pdf::MM_TEXT);
    w.SetBkMode(pdf::BK_TRANSPARENT);
    w.SetTextAlign(pdf::TA_BASELINE | pdf::TA_LEFT);
    if (!fills_.empty()) {
      // Fills are drawn with no pen, so all visible edges come from the lines layer.
      w.SelectStockObject(pdf::NULL_PEN);
      std::map<EmfColor, uint32_t> brushes;
      for (const Fill& f : fills_) {
        auto found = brushes.find(f.colour);
        // There is one brush per colour, created at that colour's first fill.
        if (found == brushes.end()) found = brushes.emplace(f.colour, w.CreateBrush(pdf::BS_SOLID, f.colour)).first;
        w.SelectObject(found->second);
        // A rectangle is filled up to one unit short of its right and bottom edges.
        w.Rectangle({f.box.left, f.box.top, f.box.right + 1, f.box.bottom + 1});
      }
    }
    if (!vertical_.empty() || !horizontal_.empty() || !slanted_.empty()) {
      const uint32_t pen = w.CreatePen(pdf::PS_SOLID, 1, kBlack);
      w.SelectObject(pen);
      for (const Segment& s : All(horizontal_)) {
        w.MoveTo({s.from, s.fixed});
        w.LineTo({s.to, s.fixed});
      }
      for (const Segment& s : All(vertical_)) {
        w.MoveTo({s.fixed, s.from});
        w.LineTo({s.fixed, s.to});
      }
      for (const pdf::EmfRect& s : slanted_) {
        w.MoveTo({s.left, s.top});
        w.LineTo({s.right, s.bottom});
      }
    }
    if (!texts_.empty()) {
      // A zero slot marks a font key not yet created on this page. The fonts list holds every key
      // made so far, across earlier pages too.
      std::vector<uint32_t> slots(fonts.size(), 0);
      int selected = -1;
      EmfColor colour = kBlack;
      w.SetTextColor(colour);
      for (const TextRun& t : texts_) {
        if (t.font != selected) {
          uint32_t& slot = slots[static_cast<size_t>(t.font)];
          if (slot == 0) slot = w.CreateFont(LogFontOf(fonts[static_cast<size_t>(t.font)]));
          w.SelectObject(slot);
          selected = t.font;
        }
        if (t.colour != colour) {
          w.SetTextColor(t.colour);
          colour = t.colour;
        }
        // Each text is clipped to its cell's box.
        w.ExtTextOutW(t.baseline, pdf::ETO_CLIPPED, t.clip, t.measured.text, t.measured.dx);
      }
    }
    return w.Finish();
  }

  static pdf::EmfLogFont LogFontOf(const std::pair<FontSpec, int>& font) {
    pdf::EmfLogFont f;
    f.height = -font.second;
    // Bold maps to weight 700; anything else gets 400.
    f.weight = font.first.bold ? 700 : 400;
    f.italic = font.first.italic ? 1 : 0;
    f.charSet = 1;
    f.SetFaceName(support::Utf8ToWideText(font.first.family));
    return f;
  }

 private:
  std::vector<Fill> fills_;
  std::unordered_map<int, std::vector<Segment>> vertical_;
  std::unordered_map<int, std::vector<Segment>> horizontal_;
  std::vector<pdf::EmfRect> slanted_;
  std::vector<TextRun> texts_;
};

// A cell ready to print: its text broken into measured lines at the size it is drawn in.
struct LaidCell {
  // This points into the band's own cells, so a laid cell is valid only as long as its band.
  const Cell* cell = nullptr;
  int fontKey = -1;
  std::vector<MeasuredText> lines;
  int lineHeight = 0;
  int neededHeight = 0;  // from the band's top
};

class Paginator {
 public:
  // counting selects the measuring-only pass. pageCount is 0 in that pass and the first pass's
  // page total in the second.
  Paginator(const ReportDefinition& definition, bool counting, int pageCount)
      : def_(definition), counting_(counting), pageCount_(pageCount) {
    widths_.reserve(def_.fonts.size());
    for (const FontSpec& f : def_.fonts) widths_.push_back(std::make_unique<FontWidths>(f));
  }

  void Run(const std::vector<core::Record>& rows) {
    // reset runs before anything is laid out, once in each of the two passes.
    if (def_.reset) def_.reset();
    StartPage();
    for (const core::Record& row : rows) {
      // beforeDetail may leave a row unprinted, but afterDetail still sees every row.
      const bool print = def_.beforeDetail ? def_.beforeDetail(row) : true;
      if (print && def_.detail.height > 0) {
        PrintContext ctx = Context();
        ctx.row = &row;
        std::vector<LaidCell> laid;
        const int height = Lay(def_.detail, ctx, laid);
        // A row moves to a new page only when the page already holds a detail. A row taller than
        // the space between header and footer is therefore drawn on a fresh page anyway, instead
        // of starting empty pages without end.
        if (y_ + height > FooterTop() && detailsOnPage_ > 0) {
          EndPage();
          StartPage();
          // The context is rebuilt for the new page number.
          ctx = Context();
          ctx.row = &row;
        }
        Draw(def_.detail, ctx, laid, height);
        ++detailsOnPage_;
      }
      if (def_.afterDetail) def_.afterDetail(row);
    }
    if (def_.summary.height > 0) {
      std::vector<LaidCell> laid;
      PrintContext ctx = Context();
      int height = Lay(def_.summary, ctx, laid);
      if (y_ + height > FooterTop() && detailsOnPage_ > 0) {
        EndPage();
        StartPage();
        ctx = Context();
        // The summary is laid out again on the new page because its values come from a context
        // that now holds a different page number.
        height = Lay(def_.summary, ctx, laid);
      }
      Draw(def_.summary, ctx, laid, height);
    }
    EndPage();
  }

  int Pages() const { return page_; }
  std::vector<std::vector<uint8_t>>& Recorded() { return recorded_; }

 private:
  PrintContext Context() const {
    PrintContext ctx;
    ctx.page = page_;
    ctx.pageCount = pageCount_;
    return ctx;
  }

  // Details must end above this line: the page bottom less the footer band's height.
  int FooterTop() const { return def_.page.Bottom() - def_.pageFooter.height; }

  void StartPage() {
    ++page_;
    drawing_ = PageDrawing();
    y_ = def_.page.Top();
    detailsOnPage_ = 0;
    // The header, column header and carry bands print in this order at each page's top, and each
    // moves y_ down by its height.
    for (const Band* band : {&def_.pageHeader, &def_.columnHeader, &def_.carry}) PrintFixed(*band);
  }

  void EndPage() {
    if (def_.pageFooter.height > 0) {
      // The footer always sits at the page's foot, wherever the last band ended.
      y_ = FooterTop();
      PrintFixed(def_.pageFooter);
    }
    // Only the second pass records pages; the counting pass only counts them.
    if (!counting_) recorded_.push_back(drawing_.Record(def_.page.Width(), def_.page.Height(), fontKeys_));
  }

  void PrintFixed(const Band& band) {
    if (band.height <= 0) return;
    const PrintContext ctx = Context();
    // printIf can leave a fixed band off a page, and it then takes no space.
    if (band.printIf && !band.printIf(ctx)) return;
    std::vector<LaidCell> laid;
    const int height = Lay(band, ctx, laid);
    Draw(band, ctx, laid, height);
  }

  // Each font and em pair gets one index, shared across pages, so a shrunk or wrapped size gets a
  // key of its own; font 0 at 16 and at 12 pixels are two keys.
  int FontKey(int font, int em) {
    auto key = std::make_pair(font, em);
    auto found = fontIndex_.find(key);
    if (found != fontIndex_.end()) return found->second;
    const int index = static_cast<int>(fontKeys_.size());
    fontKeys_.emplace_back(def_.fonts[static_cast<size_t>(font)], em);
    fontIndex_.emplace(key, index);
    return index;
  }

  // Texts of the band's cells, measured and broken; the band's height with its wrapped cells.
  int Lay(const Band& band, const PrintContext& ctx, std::vector<LaidCell>& laid) {
    laid.clear();
    laid.reserve(band.cells.size());
    int height = band.height;
    for (const Cell& cell : band.cells) {
      LaidCell l;
      l.cell = &cell;
      // Counting pages needs only what can make a band taller.
      if (counting_ && cell.fit != Fit::Wrap) {
        laid.push_back(std::move(l));
        continue;
      }
      const std::string text = cell.value ? cell.value(ctx) : cell.text;
      // An empty text lays no lines, so Draw only fills and frames the cell.
      if (text.empty()) {
        laid.push_back(std::move(l));
        continue;
      }
      // A font index out of range falls back to the nearest defined font.
      const int font = std::clamp(cell.font, 0, static_cast<int>(def_.fonts.size()) - 1);
      FontWidths& widths = *widths_[static_cast<size_t>(font)];
      int em = EmPixels(def_.fonts[static_cast<size_t>(font)].points);
      // Padding is taken from both sides, and the room never drops below 1 pixel.
      const int room = std::max(1, cell.width - 2 * cell.padding);
      if (cell.fit == Fit::Wrap) {
        // A word that fits no line makes the whole cell smaller rather than being cut.
        for (;;) {
          l.lines.clear();
          bool fits = true;
          for (const std::string& line : BreakLines(widths, em, text, room)) {
            l.lines.push_back(Measure(widths, em, line));
            fits = fits && l.lines.back().width <= room;
          }
          // The em drops one pixel at a time until every broken line fits or the minimum is
          // reached. At the minimum an over-wide line is kept and clipped when drawn.
          if (fits || em <= kMinimumEm) break;
          --em;
        }
      } else {
        // A text that is neither wrapped nor shrunk keeps its em and is clipped to the cell when
        // drawn.
        MeasuredText m = Measure(widths, em, text);
        if (cell.fit == Fit::Shrink && m.width > room) {
          // The first guess scales the em by room over width, then steps down until the text fits
          // or the minimum is reached; em 16, room 80 and width 120 give a first guess of 10.
          int smaller = std::max(kMinimumEm, em * room / m.width);
          MeasuredText s = Measure(widths, smaller, text);
          while (s.width > room && smaller > kMinimumEm) s = Measure(widths, --smaller, text);
          em = smaller;
          m = std::move(s);
        }
        l.lines.push_back(std::move(m));
      }
      l.fontKey = FontKey(font, em);
      // All lines share one font and em, so the first line's ascent plus descent serves as the
      // height of every line.
      l.lineHeight = l.lines.front().ascent + l.lines.front().descent;
      // The needed height counts the cell's top offset, its lines, and the padding above and
      // below: top 2, three lines of 15 and padding 2 need 51.
      l.neededHeight = cell.top + static_cast<int>(l.lines.size()) * l.lineHeight + 2 * cell.padding;
      // Only a wrapped text makes its band taller; a cut or shrunk one keeps the cell's height.
      if (cell.fit == Fit::Wrap) height = std::max(height, l.neededHeight);
      laid.push_back(std::move(l));
    }
    return height;
  }

  void Draw(const Band& band, const PrintContext& ctx, const std::vector<LaidCell>& laid, int height) {
    const int x0 = def_.page.Left();
    const int top = y_;
    // growth is how much laying out made the band taller than its design height.
    const int growth = height - band.height;
    // Whatever reaches the band's foot grows with it.
    auto grown = [&](int y) { return y >= band.height ? y + growth : y; };
    for (const LaidCell& l : laid) {
      const Cell& cell = *l.cell;
      // A cell reaching the band's foot stretches with it. A band of 20 laid out at 32 gives a
      // growth of 12, so a cell at top 2 with height 18 ends at 32 and is 30 high.
      const int cellHeight = grown(cell.top + cell.height) - cell.top;
      const pdf::EmfRect box{x0 + cell.left, top + cell.top, x0 + cell.left + cell.width, top + cell.top + cellHeight};
      // The counting pass skips drawing, but y_ still advances by the laid height below, which is
      // all that page counting needs.
      if (counting_) continue;
      CellStyle style = cell.style;
      // onPrint may change this print's copy of the style; the cell's own style stays as it is.
      if (cell.onPrint) cell.onPrint(ctx, style);
      if (style.background) drawing_.AddFill(box, *style.background);
      if (cell.frame) {
        drawing_.AddLine(box.left, box.top, box.right, box.top);
        drawing_.AddLine(box.left, box.bottom, box.right, box.bottom);
        drawing_.AddLine(box.left, box.top, box.left, box.bottom);
        drawing_.AddLine(box.right, box.top, box.right, box.bottom);
      }
      if (l.lines.empty()) continue;
      const int block = static_cast<int>(l.lines.size()) * l.lineHeight;
      int baseline = 0;
      // The block of lines goes to the top, bottom or middle of the cell, which may have grown.
      // The first baseline sits one ascent below the block's top.
      switch (cell.valign) {
        case VAlign::Top: baseline = box.top + cell.padding + l.lines.front().ascent; break;
        case VAlign::Bottom: baseline = box.bottom - cell.padding - block + l.lines.front().ascent; break;
        case VAlign::Middle: baseline = box.top + (cellHeight - block) / 2 + l.lines.front().ascent; break;
      }
      for (const MeasuredText& line : l.lines) {
        if (!line.text.empty()) {
          int x = box.left + cell.padding;
          if (cell.align == Align::Right) x = box.right - cell.padding - line.width;
          // Centring uses the whole cell width, not the padded room.
          if (cell.align == Align::Center) x = box.left + (cell.width - line.width) / 2;
          drawing_.AddText({{x, baseline}, box, l.fontKey, style.text, line});
        }
        // An empty line still takes its height, so the lines below keep their places.
        baseline += l.lineHeight;
      }
    }
    if (!counting_) {
      for (const Rule& r : band.rules) {
        // Rules grow with the band in the same way as cells.
        drawing_.AddLine(x0 + r.x1, top + grown(r.y1), x0 + r.x2, top + grown(r.y2));
      }
    }
    y_ += height;
  }

  const ReportDefinition& def_;
  const bool counting_;
  const int pageCount_;
  std::vector<std::unique_ptr<FontWidths>> widths_;
  std::vector<std::pair<FontSpec, int>> fontKeys_;
  std::map<std::pair<int, int>, int> fontIndex_;
  PageDrawing drawing_;
  std::vector<std::vector<uint8_t>> recorded_;
  int page_ = 0;
  int y_ = 0;
  int detailsOnPage_ = 0;
};

}  // namespace

// The short side is the width in portrait and the long side in landscape. Any paper but A3 uses
// the smaller pair of sides.
int PageSetup::Width() const {
  const auto [shortSide, longSide] = Sides(paper);
  return orientation == Orientation::Portrait ? shortSide : longSide;
}

int PageSetup::Height() const {
  const auto [shortSide, longSide] = Sides(paper);
  return orientation == Orientation::Portrait ? longSide : shortSide;
}

// Millimetres are turned into pixels at the screen resolution and rounded half up, so 25.4 mm is
// exactly ScreenPixelsPerInch pixels.
int PageSetup::Pixels(double millimetres) { return RoundToInt(millimetres * pdf::ScreenPixelsPerInch / 25.4); }

int EmPixels(double points) { return -pdf::PixelHeightOfPoints(points); }

MeasuredText MeasureText(const FontSpec& font, int emPixels, std::string_view utf8) {
  // A fresh width cache is made on each call, so no widths carry over between calls.
  FontWidths widths(font);
  return Measure(widths, emPixels, utf8);
}

PreparedReport Prepare(const ReportDefinition& definition, const std::vector<core::Record>& rows) {
  PreparedReport prepared;
  prepared.width = definition.page.Width();
  prepared.height = definition.page.Height();
  // The counting pass learns the page total that the recording pass gives to every print context.
  try {
    Paginator counting(definition, true, 0);
    counting.Run(rows);
    Paginator recording(definition, false, counting.Pages());
    recording.Run(rows);
    prepared.pages = std::move(recording.Recorded());
  } catch (const ReportDataError& failure) {
    prepared.pages.clear();
    prepared.error = failure.what();
  }
  return prepared;
}

}  // namespace report
