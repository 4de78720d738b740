// 2,000 table-like report pages (40 rows x 12 columns of Turkish text runs, grid lines, 20 shaded
// rectangles) through our canvas, and the same pages drawn by cairo into its PDF surface with the
// same font, in one run. Each engine works in a child process of its own, so that its peak
// memory is its own: time per page, file size and memory growth, then the ratios, for every
// repetition and their medians. Every child loads both engines' fonts before it notes the memory
// it starts from, so that neither growth holds a font the other's leaves out. Ours writes each
// page into the file as the next one is begun, as the reports do; cairo's surface writes as it
// goes too.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "pdf/pdf.h"

namespace {

constexpr int kPages = 2000;
constexpr int kRows = 40;
constexpr int kColumns = 12;
constexpr double kPageWidth = 842;  // A4 landscape, as the pay schedule
constexpr double kPageHeight = 595;
constexpr double kLeft = 20, kTop = 560, kRowHeight = 13, kColumnWidth = 66.8;

const char* const kCells[] = {"Prof.Dr.",      "Doç.Dr.",     "Dr.Öğr.Üy.", "Öğr.Gör.", "AYŞE KAYA", "MUSTAFA ŞAHİN",
                              "HATİCE ÖZTÜRK", "ÇİĞDEM IŞIK", "12.345,67",  "1.234,56", "Görevli",   "İzinli",
                              "Raporlu",       "30.000,00",   "ğüşıöç",     "TR12 0001"};

struct Figures {
  double milliseconds = 0;
  long long bytes = 0;
  long long peakKilobytes = 0;
};

// One entry per repetition, in the order they ran.
std::vector<Figures> ours, cairos;

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = bench_support::FreshFolder("pdf");
  return folder;
}

long long StatusKilobytes(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::atoll(line.c_str() + std::strlen(key));
  return 0;
}

const char* Cell(int page, int row, int column) {
  return kCells[(page * 7 + row * 13 + column * 5) % (sizeof kCells / sizeof *kCells)];
}

void DrawOurs(const std::string& path) {
  pdf::TPdfDocument document;
  if (!document.SaveToFileDirectBegin(path)) {
    std::fprintf(stderr, "%s\n", document.LastError().c_str());
    return;
  }
  for (int page = 0; page < kPages; ++page) {
    document.SetDefaultPageWidth(static_cast<int>(kPageWidth));
    document.SetDefaultPageHeight(static_cast<int>(kPageHeight));
    document.AddPage();
    pdf::TPdfCanvas& c = document.Canvas();
    c.SetRGBFillColor(0xE0E0E0);
    for (int r = 0; r < 20; ++r) {
      c.Rectangle(kLeft, kTop - (2 * r + 1) * kRowHeight, kColumns * kColumnWidth, kRowHeight);
      c.Fill();
    }
    c.SetRGBStrokeColor(0);
    c.SetLineWidth(0.5);
    for (int row = 0; row <= kRows; ++row) {
      c.MoveTo(kLeft, kTop - row * kRowHeight);
      c.LineTo(kLeft + kColumns * kColumnWidth, kTop - row * kRowHeight);
    }
    for (int column = 0; column <= kColumns; ++column) {
      c.MoveTo(kLeft + column * kColumnWidth, kTop);
      c.LineTo(kLeft + column * kColumnWidth, kTop - kRows * kRowHeight);
    }
    c.Stroke();
    c.SetRGBFillColor(0);
    c.BeginText();
    c.SetFont("Arial", 8, 0);
    double x = 0, y = 0;
    for (int row = 0; row < kRows; ++row)
      for (int column = 0; column < kColumns; ++column) {
        const double nx = kLeft + 2 + column * kColumnWidth, ny = kTop - (row + 1) * kRowHeight + 3.5;
        c.MoveTextPoint(nx - x, ny - y);
        x = nx;
        y = ny;
        c.ShowText(std::string_view(Cell(page, row, column)));
      }
    c.EndText();
  }
  if (!document.SaveToFile(path)) std::fprintf(stderr, "%s\n", document.LastError().c_str());
}

void DrawCairo(const std::string& path) {
  cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), kPageWidth, kPageHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 8);
  for (int page = 0; page < kPages; ++page) {
    const double top = kPageHeight - kTop;  // cairo's y runs downwards
    cairo_set_source_rgb(cr, 0xE0 / 255.0, 0xE0 / 255.0, 0xE0 / 255.0);
    for (int r = 0; r < 20; ++r) {
      cairo_rectangle(cr, kLeft, top + 2 * r * kRowHeight, kColumns * kColumnWidth, kRowHeight);
      cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 0.5);
    for (int row = 0; row <= kRows; ++row) {
      cairo_move_to(cr, kLeft, top + row * kRowHeight);
      cairo_line_to(cr, kLeft + kColumns * kColumnWidth, top + row * kRowHeight);
    }
    for (int column = 0; column <= kColumns; ++column) {
      cairo_move_to(cr, kLeft + column * kColumnWidth, top);
      cairo_line_to(cr, kLeft + column * kColumnWidth, top + kRows * kRowHeight);
    }
    cairo_stroke(cr);
    for (int row = 0; row < kRows; ++row)
      for (int column = 0; column < kColumns; ++column) {
        cairo_move_to(cr, kLeft + 2 + column * kColumnWidth, top + (row + 1) * kRowHeight - 3.5);
        cairo_show_text(cr, Cell(page, row, column));
      }
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
}

// Both engines' fonts, looked up and loaded: ours through its measuring, cairo's by drawing a
// glyph onto a small image.
void LoadBothFonts() {
  pdf::TFontMeasure("Arial").CharWidth(U'A');
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 8);
  cairo_move_to(cr, 0, 6);
  cairo_show_text(cr, "A");
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

// Runs one engine in a child process and reads its figures back through a pipe.
Figures RunInChild(void (*draw)(const std::string&), const std::string& path) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeEnds[0]);
    LoadBothFonts();
    // The peak is counted from here: the fonts' loading is not the engine's.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long long before = StatusKilobytes("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    draw(path);
    Figures f;
    f.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    struct stat info {};
    ::stat(path.c_str(), &info);
    f.bytes = info.st_size;
    f.peakKilobytes = StatusKilobytes("VmHWM:") - before;
    if (::write(pipeEnds[1], &f, sizeof f) != static_cast<ssize_t>(sizeof f)) ::_exit(1);
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  Figures f;
  if (::read(pipeEnds[0], &f, sizeof f) != static_cast<ssize_t>(sizeof f)) f = Figures{};
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::unlink(path.c_str());
  return f;
}

void Report(benchmark::State& state, const Figures& f) {
  state.SetIterationTime(f.milliseconds / 1000);
  state.counters["ms_per_page"] = f.milliseconds / kPages;
  state.counters["file_MB"] = f.bytes / 1e6;
  state.counters["peak_MB"] = f.peakKilobytes / 1e3;
}

void BM_CanvasTablePages(benchmark::State& state) {
  for (auto _ : state) {
    ours.push_back(RunInChild(DrawOurs, Folder() / "ours.pdf"));
    Report(state, ours.back());
  }
}
BENCHMARK(BM_CanvasTablePages)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CairoTablePages(benchmark::State& state) {
  for (auto _ : state) {
    cairos.push_back(RunInChild(DrawCairo, Folder() / "cairo.pdf"));
    Report(state, cairos.back());
  }
}
BENCHMARK(BM_CairoTablePages)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

Figures Median(std::vector<Figures> runs) {
  Figures m;
  if (runs.empty()) return m;
  const size_t middle = runs.size() / 2;
  auto median = [&](auto member) {
    std::sort(runs.begin(), runs.end(), [member](const Figures& a, const Figures& b) { return a.*member < b.*member; });
    return runs[middle].*member;
  };
  m.milliseconds = median(&Figures::milliseconds);
  m.bytes = median(&Figures::bytes);
  m.peakKilobytes = median(&Figures::peakKilobytes);
  return m;
}

void PrintRow(const char* label, const Figures& canvas, const Figures& cairo) {
  std::printf("%-9s canvas   %8.3f  %8.2f  %8.1f\n", label, canvas.milliseconds / kPages, canvas.bytes / 1e6,
              canvas.peakKilobytes / 1e3);
  std::printf("%-9s cairo    %8.3f  %8.2f  %8.1f\n", "", cairo.milliseconds / kPages, cairo.bytes / 1e6,
              cairo.peakKilobytes / 1e3);
  if (canvas.milliseconds > 0 && cairo.milliseconds > 0 && cairo.bytes > 0 && cairo.peakKilobytes > 0)
    std::printf("%-9s ratio    %8.2f  %8.2f  %8.2f\n", "", canvas.milliseconds / cairo.milliseconds,
                static_cast<double>(canvas.bytes) / cairo.bytes,
                static_cast<double>(canvas.peakKilobytes) / cairo.peakKilobytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (const int failed = bench_support::RunBenchmarks(argc, argv, Folder)) return failed;
  const size_t runs = std::min(ours.size(), cairos.size());
  if (runs == 0) return 0;
  std::printf("\n%d pages               ms/page   file MB   peak MB\n", kPages);
  for (size_t i = 0; i < runs; ++i) PrintRow(("run " + std::to_string(i + 1)).c_str(), ours[i], cairos[i]);
  if (runs > 1) PrintRow("median", Median(ours), Median(cairos));
  return 0;
}
