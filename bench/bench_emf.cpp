// A 2,000-page table-like report (A3 landscape, 40 rows of 9 cells, grid lines, shaded heading)
// made into a PDF two ways in one run: recorded as metafile records and translated by our
// writer, and drawn by cairo into its PDF surface. Reports ms per page, the size of each file,
// their ratio, and the peak memory of each in a process of its own.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "peak_memory.h"
#include "pdf/emf_records.h"
#include "pdf/pdf.h"
#include "support/codepage.h"
#include "support/streams.h"
#include "support/text.h"

namespace {

constexpr int kPages = 2000;
constexpr int kWidth = 1587;  // A3 landscape at 96 dpi
constexpr int kHeight = 1123;
constexpr int kRows = 40;
constexpr int kColumns = 9;
constexpr int kLeft = 60, kTop = 120, kRowHeight = 22;
// The widths add up to 1400, so the table runs from 60 to 1460, inside the 1587-pixel page.
constexpr int kColumnWidths[kColumns] = {50, 80, 260, 150, 160, 160, 160, 160, 220};
const char* const kHeadings[kColumns] = {"Sıra",     "Sicil No", "Adı Soyadı", "Unvan",   "Brüt",
                                         "Gelir V.", "Damga V.", "Net",        "Açıklama"};
const char* const kNames[] = {"AHMET YILMAZ", "AYŞE KAYA",    "MEHMET DEMİR",  "FATMA ÇELİK",   "MUSTAFA ŞAHİN",
                              "EMİNE YILDIZ", "ALİ YILDIRIM", "HATİCE ÖZTÜRK", "HÜSEYİN AYDIN", "ZEYNEP ÖZDEMİR"};
const char* const kTitles[] = {"Prof.Dr.", "Doç.Dr.", "Dr.Öğr.Üy.", "Öğr.Gör.", "Arş.Gör."};

// One cell of text: left-aligned or right-aligned in its box.
struct Cell {
  // A right-aligned cell's text is anchored at right, a left-aligned one's at left; top and bottom
  // give the clip box and the baseline.
  int left, top, right, bottom;
  std::string text;
  bool right_aligned;
  bool bold;
};

// What one page shows, drawn the same way by both writers.
struct PageModel {
  std::vector<Cell> cells;
  // Horizontal and vertical grid strokes, in 96-dpi pixels.
  std::vector<std::array<int, 4>> lines;  // x1, y1, x2, y2
  std::array<int, 4> shade{};             // the heading row's grey box
};

// Each writer calls this for the same page number and gets the same model, so both draw identical
// content.
PageModel MakePage(int page) {
  PageModel m;
  // The seed depends only on the page, so each page differs from the others but can be made again
  // without keeping it.
  uint32_t seed = 7919u * static_cast<uint32_t>(page + 1);
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  int right = kLeft;
  for (int w : kColumnWidths) right += w;
  m.cells.push_back({kLeft, 40, right, 70, "ÇEŞİTLİ ÖDEMELER BORDROSU ( EK DERS ÜCRETLERİ )", false, true});
  m.cells.push_back(
      {kLeft, 75, right, 100, "Sayfa: " + std::to_string(page + 1) + "/" + std::to_string(kPages), true, false});
  m.shade = {kLeft, kTop, right, kTop + kRowHeight};
  // Row 0 is the heading and rows 1 to 40 hold data, which makes 41 rows; the table's bottom is at
  // 120 + 41 × 22 = 1022, inside the page height of 1123.
  for (int row = 0; row <= kRows; ++row) {
    const int y = kTop + row * kRowHeight;
    int x = kLeft;
    for (int c = 0; c < kColumns; ++c) {
      std::string text;
      // Columns 4 to 7 hold amounts and are right-aligned.
      bool rightAligned = c >= 4 && c <= 7;
      if (row == 0) {
        text = kHeadings[c];
      } else {
        // A gross is drawn for every data cell, whatever its column, so the sequence of draws, and
        // with it the page, stays fixed.
        const int64_t gross = static_cast<int64_t>(next() % 2000000) * 100;
        switch (c) {
          // The numbering runs across pages: page 0, row 1 gives 1, and page 1, row 1 gives 41.
          case 0: text = std::to_string(page * kRows + row); break;
          case 1: text = std::to_string(10000 + next() % 90000); break;
          case 2: text = kNames[next() % 10]; break;
          case 3: text = kTitles[next() % 5]; break;
          case 4: text = support::CurrencyToUtf8({gross}); break;
          case 5: text = support::CurrencyToUtf8({gross * 15 / 100}); break;
          case 6: text = support::CurrencyToUtf8({gross * 759 / 100000}); break;
          case 7: text = support::CurrencyToUtf8({gross - gross * 15 / 100 - gross * 759 / 100000}); break;
          default: text = next() % 4 == 0 ? "UCRET SIFIR, Banka listesine alınmadı" : ""; break;
        }
      }
      // Empty texts get no cell, so most column-8 cells are left out; the others are inset 3
      // pixels from their column edges.
      if (!text.empty())
        m.cells.push_back({x + 3, y, x + kColumnWidths[c] - 3, y + kRowHeight, text, rightAligned, row == 0});
      x += kColumnWidths[c];
    }
    // A horizontal rule along the top of every row; the rule at the table's bottom is added after
    // the loop.
    m.lines.push_back({kLeft, y, right, y});
  }
  const int bottom = kTop + (kRows + 1) * kRowHeight;
  m.lines.push_back({kLeft, bottom, right, bottom});
  int x = kLeft;
  // Ten vertical rules, one on each column edge, including both outer edges.
  for (int c = 0; c <= kColumns; ++c) {
    m.lines.push_back({x, kTop, x, bottom});
    if (c < kColumns) x += kColumnWidths[c];
  }
  return m;
}

constexpr int kFontPixels = 13;  // em height of the cells' font

// The page as the report layer records it: advances from the writer's own font measuring.
std::vector<uint8_t> RecordPage(const PageModel& m) {
  // Static, so the font measurements are shared by every page recorded.
  static const pdf::TFontMeasure regular("Arial", 0), bold("Arial", pdf::fsBold);
  pdf::EmfWriter w(kWidth, kHeight);
  w.SetMapMode(pdf::MM_TEXT);
  w.SetBkMode(pdf::BK_TRANSPARENT);
  w.SetTextColor(0);
  pdf::EmfLogFont lf;
  // A negative height asks for the character (em) height rather than the cell height, as in GDI's
  // LOGFONT.
  lf.height = -kFontPixels;
  lf.charSet = 162;
  lf.SetFaceName(u"Arial");
  const uint32_t fontRegular = w.CreateFont(lf);
  lf.weight = 700;
  const uint32_t fontBold = w.CreateFont(lf);
  const uint32_t grey = w.CreateBrush(pdf::BS_SOLID, pdf::EmfRgb(220, 220, 220));
  const uint32_t pen = w.CreatePen(pdf::PS_SOLID, 1, 0);
  // The null pen keeps the grey box free of an outline; the null brush then keeps the rules from
  // filling anything.
  w.SelectStockObject(pdf::NULL_PEN);
  w.SelectObject(grey);
  // The right and bottom are passed one past the box, since a GDI rectangle leaves out its right
  // and bottom edges.
  w.Rectangle({m.shade[0], m.shade[1], m.shade[2] + 1, m.shade[3] + 1});
  w.SelectStockObject(pdf::NULL_BRUSH);
  w.SelectObject(pen);
  for (const auto& l : m.lines) {
    w.MoveTo({l[0], l[1]});
    w.LineTo({l[2], l[3]});
  }
  // Start values that stand for nothing selected yet, so the first cell sets its font and
  // alignment; after that, a record is written only on a change.
  uint32_t align = ~0u;
  uint32_t font = 0;
  std::vector<int32_t> dx;
  for (const Cell& c : m.cells) {
    const uint32_t wantFont = c.bold ? fontBold : fontRegular;
    if (font != wantFont) w.SelectObject(font = wantFont);
    const uint32_t wantAlign = pdf::TA_BASELINE | (c.right_aligned ? pdf::TA_RIGHT : pdf::TA_LEFT);
    if (align != wantAlign) w.SetTextAlign(align = wantAlign);
    const std::u16string text = support::Utf8ToWideText(c.text);
    const pdf::TFontMeasure& measure = c.bold ? bold : regular;
    dx.clear();
    for (char16_t ch : text)
      dx.push_back(static_cast<int32_t>(std::lround(measure.CharWidth(ch) * kFontPixels / 1000.0)));
    // Six pixels above the cell's bottom, the same baseline the cairo version uses.
    const int baseline = c.bottom - 6;
    // Right-aligned text is anchored at the cell's right edge under TA_RIGHT; every cell is
    // clipped to its own box.
    w.ExtTextOutW({c.right_aligned ? c.right : c.left, baseline}, pdf::ETO_CLIPPED, {c.left, c.top, c.right, c.bottom},
                  text, dx);
  }
  w.DeleteObject(fontRegular);
  w.DeleteObject(fontBold);
  w.DeleteObject(grey);
  w.DeleteObject(pen);
  return w.Finish();
}

// Our way: records -> PDF pages -> one file in memory.
std::string EmfReport(const std::vector<std::vector<uint8_t>>* recorded) {
  pdf::TPdfDocument doc;
  // Integer division gives points of 1190 by 842 for 1587 by 1123 pixels; cairo's 0.75 factor
  // keeps the fractions, 1190.25 by 842.25.
  doc.SetDefaultPageWidth(kWidth * 72 / 96);
  doc.SetDefaultPageHeight(kHeight * 72 / 96);
  for (int p = 0; p < kPages; ++p) {
    std::vector<uint8_t> local;
    // With no recorded pages, each page is recorded here and held in local only until it has been
    // rendered, which is how the peak-memory child runs.
    const std::vector<uint8_t>& page =
        recorded ? (*recorded)[static_cast<size_t>(p)] : (local = RecordPage(MakePage(p)));
    doc.AddPage();
    doc.Canvas().RenderMetaFile(page.data(), page.size());
  }
  support::TRawByteStringStream out;
  doc.SaveToStream(out);
  return out.DataString();
}

// cairo's write callback: closure is the output string, and every chunk is appended to it.
cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The peer: the same pages drawn by cairo into its PDF surface, in 96-dpi pixels.
std::string CairoReport() {
  std::string out;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(AppendToString, &out, kWidth * 0.75, kHeight * 0.75);
  cairo_t* cr = cairo_create(surface);
  for (int p = 0; p < kPages; ++p) {
    const PageModel m = MakePage(p);
    cairo_save(cr);
    // Scaling inside save/restore maps 96-dpi pixels to points for this page only.
    cairo_scale(cr, 0.75, 0.75);
    cairo_set_source_rgb(cr, 220 / 255.0, 220 / 255.0, 220 / 255.0);
    cairo_rectangle(cr, m.shade[0], m.shade[1], m.shade[2] - m.shade[0], m.shade[3] - m.shade[1]);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    for (const auto& l : m.lines) {
      cairo_move_to(cr, l[0], l[1]);
      cairo_line_to(cr, l[2], l[3]);
      // Each rule is stroked on its own.
      cairo_stroke(cr);
    }
    cairo_set_font_size(cr, kFontPixels);
    for (const Cell& c : m.cells) {
      cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                             c.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
      cairo_save(cr);
      // The clip is set inside its own save/restore, so it holds for one cell only.
      cairo_rectangle(cr, c.left, c.top, c.right - c.left, c.bottom - c.top);
      cairo_clip(cr);
      double x = c.left;
      if (c.right_aligned) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, c.text.c_str(), &extents);
        // Right-aligned text starts its advance width left of the cell's right edge.
        x = c.right - extents.x_advance;
      }
      cairo_move_to(cr, x, c.bottom - 6);
      // cairo takes UTF-8 directly, while the records need the text as UTF-16.
      cairo_show_text(cr, c.text.c_str());
      cairo_restore(cr);
    }
    cairo_restore(cr);
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  // Finishing flushes the surface's remaining output into out before it is returned.
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  return out;
}

const std::vector<std::vector<uint8_t>>& RecordedPages() {
  // All 2000 pages are recorded once, outside any timing, so EmfRecordsToPdf times only the
  // translation into PDF.
  static const auto pages = [] {
    std::vector<std::vector<uint8_t>> all;
    all.reserve(kPages);
    for (int p = 0; p < kPages; ++p) all.push_back(RecordPage(MakePage(p)));
    return all;
  }();
  return pages;
}

// Shared between the two benchmarks: CairoToPdf sets it, and 0 means cairo has not run, so no size
// ratio is reported.
size_t& CairoSize() {
  static size_t size = 0;
  return size;
}

void EmfRecordsToPdf(benchmark::State& state) {
  const auto& pages = RecordedPages();
  size_t recordBytes = 0;
  for (const auto& p : pages) recordBytes += p.size();
  size_t size = 0;
  double ms = 0;
  for (auto _ : state) {
    // Timed by hand around the report alone; with one iteration, 2000 pages, a 4000 ms run gives 2
    // ms per page.
    const auto start = std::chrono::steady_clock::now();
    const std::string pdf = EmfReport(&pages);
    ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    size = pdf.size();
    benchmark::DoNotOptimize(pdf.data());
  }
  state.counters["ms_per_page"] = ms / static_cast<double>(state.iterations()) / kPages;
  state.counters["pdf_bytes"] = static_cast<double>(size);
  state.counters["record_bytes"] = static_cast<double>(recordBytes);
  if (CairoSize()) state.counters["size_vs_cairo"] = static_cast<double>(size) / static_cast<double>(CairoSize());
}

void CairoToPdf(benchmark::State& state) {
  size_t size = 0;
  double ms = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const std::string pdf = CairoReport();
    ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    size = pdf.size();
    benchmark::DoNotOptimize(pdf.data());
  }
  CairoSize() = size;
  state.counters["ms_per_page"] = ms / static_cast<double>(state.iterations()) / kPages;
  state.counters["pdf_bytes"] = static_cast<double>(size);
}

void PeakMemory(benchmark::State& state) {
  // The child ways named here are the ones main answers below, in a process of their own.
  peak_memory::MeasureBoth(state, "emf", "emf_peak_mb", "cairo", "cairo_peak_mb");
}

}  // namespace

// cairo first, so that the records' run can state its size against cairo's.
BENCHMARK(CairoToPdf)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(EmfRecordsToPdf)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // The peak-memory children: make one report the way each writer does, page by page.
  const std::string way = peak_memory::ChildWay(argc, argv);
  // A child makes a whole report from nothing, recording pages as it goes for emf, then prints its
  // high-water mark in kilobytes for the parent to read.
  if (way == "emf" || way == "cairo") {
    const std::string pdf = way == "emf" ? EmfReport(nullptr) : CairoReport();
    std::printf("%ld\n", peak_memory::HighWaterKilobytes());
    // An empty PDF gives the failure exit status.
    return pdf.empty() ? 1 : 0;
  }
  // The benchmarks do not run if initialisation fails.
  if (!bench_support::InitializeBenchmarks(argc, argv)) return 1;
  bench_support::RunWithRatios({{"metafile records through our writer / cairo", "EmfRecordsToPdf", "CairoToPdf"}});
  return 0;
}
