// The lecturer import window's memory on the largest workbooks the reader lets
// through, beside the reader program's own: an .xlsx at the reader's bounds of
// text and of tags (777,000 cells, 63.7 MiB of text), an .xls as large as a
// .xls sheet the window shows gets under the reader's bound of cells (983,040
// cells, 63.75 MiB of text), and a one-cell .xlsx whose cell lies at
// XFD1048576, which the window refuses. Each workbook is shown in a fresh process of this program
// (started with "--peak-child=<folder>"), which prints its high-water mark
// once the window has been shown on a folder without a workbook (the start)
// and once it has shown the sheet, the reader's high-water mark (as the system
// counts a child's: never below what the program held when it started it) and
// what the reader gave: the window's growth is held against that text.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "core/base/message_box.h"
#include "core/base/schema.h"
#include "core/table_fixture.h"
#include "peak_memory.h"
#include "platform/workbook_fixture.h"
#include "ui/vrubs_window.h"

namespace {

namespace fs = std::filesystem;
using namespace workbook_fixture;

struct Workbook {
  const char* name;  // the folder it lies in, alone
  const char* file;
};
constexpr Workbook kWorkbooks[] = {
    {"largest-xlsx", "VRUBS.xlsx"}, {"largest-xls", "VRUBS.xls"}, {"far-cell", "VRUBS.xlsx"}};

// n distinct texts of exactly the given bytes, Turkish letters included.
std::vector<std::string> TextPool(int n, std::size_t bytes) {
  std::vector<std::string> pool;
  for (int i = 0; i < n; ++i) {
    std::string text = "Öğretim elemanı ders satırı " + std::to_string(i) + " ";
    while (text.size() < bytes) text += static_cast<char>('a' + (text.size() + static_cast<std::size_t>(i)) % 26);
    pool.push_back(text);
  }
  return pool;
}

// The reader parses no XML text of more than its bound of tags and
// attributes: a sheet of shared strings without cell references spends 72 of
// them on a row of 14 cells, so 55,500 rows fit. Its bound of text then
// leaves 86 bytes to a cell.
void WriteLargestXlsx(const std::string& path) {
  constexpr int kRows = 55500;
  constexpr int kColumns = 14;
  const std::vector<std::string> pool = TextPool(4096, 86);
  std::string shared;
  for (const std::string& text : pool) shared += "<si><t>" + text + "</t></si>";
  std::string sheet;
  sheet.reserve(static_cast<std::size_t>(kRows) * kColumns * 24);
  for (int r = 0; r < kRows; ++r) {
    sheet += "<row>";
    for (int c = 0; c < kColumns; ++c) {
      sheet += "<c t=\"s\"><v>" + std::to_string((r * kColumns + c) % static_cast<int>(pool.size())) + "</v></c>";
    }
    sheet += "</row>";
  }
  WriteZip(path, PackageParts(Sheet(std::move(sheet)).Shared(std::move(shared))));
}

// The most rows and columns a .xls holds under the reader's bound of cells,
// with 68 bytes of text to each.
void WriteLargestXls(const std::string& path) {
  std::ostringstream py;
  py << "import xlwt\n"
     << "from xlwt import CompoundDoc\n"
     << "pool = [";
  for (const std::string& text : TextPool(4096, 68)) py << PythonString(text) << ",";
  py << "]\n"
     << "wb = xlwt.Workbook(encoding='utf-8')\n"
     << "ws = wb.add_sheet('Sayfa1')\n"
     << "for r in range(65536):\n"
     << "  row = ws.row(r)\n"
     << "  for c in range(15):\n"
     << "    row.write(c, pool[(r * 15 + c) % len(pool)])\n"
     << "  if r % 1000 == 999: ws.flush_row_data()\n"
     << "doc = CompoundDoc.XlsDoc()\n"
     << "doc.save(" << PythonString(path) << ", wb.get_biff_data())\n";
  RunPython(py.str(), path);
}

const fs::path& Folder() {
  static const fs::path folder = [] {
    fs::path f = bench_support::FreshFolder("import-window");
    for (const Workbook& w : kWorkbooks) fs::create_directories(f / w.name);
    WriteLargestXlsx((f / "largest-xlsx" / "VRUBS.xlsx").string());
    WriteLargestXls((f / "largest-xls" / "VRUBS.xls").string());
    WriteXlsx((f / "far-cell" / "VRUBS.xlsx").string(), {}, {{1048575, 16383, "son"}});
    return f;
  }();
  return folder;
}

// What a child saw, in kB and bytes.
struct Peaks {
  long startKb = -1;
  long windowKb = -1;
  long readerKb = -1;
  long cells = -1;
  long textBytes = -1;
};

// The child's part: the window shown on folder as "Evet" shows it, and closed.
int ShowWindow(const std::string& folder) {
  core::ScopedScriptedMessageBox box;  // a refusal is noted, not waited on
  fs::remove(folder + "/hocalar.mdb");
  table_fixture::Fill(folder + "/hocalar.mdb", core::HocalarTableDef(), {});
  auto hocalar = table_fixture::OpenTable(folder + "/hocalar.mdb", "Hocalar", "Soyadi");
  ui::TVRUBS window;
  // Shown once before on a folder without a workbook: what a showing of the
  // window costs in any case belongs to the start.
  const fs::path empty = bench_support::FreshFolder("import-window-empty");
  QTimer::singleShot(0, &window, [&] {
    window.grab();
    window.BitBtn2Click();
  });
  window.Open(*hocalar, {empty.string(), "2024"}, nullptr);
  fs::remove_all(empty);
  Peaks peaks;
  QTimer::singleShot(0, &window, [&] {
    window.grab();  // every cell in sight painted
    peaks.windowKb = peak_memory::HighWaterKilobytes();
    peaks.cells = static_cast<long>(window.Grid().CellCount());
    peaks.textBytes = static_cast<long>(window.Grid().TextBytes());
    window.BitBtn2Click();
  });
  peaks.startKb = peak_memory::HighWaterKilobytes();
  window.Open(*hocalar, {folder, "2024"}, nullptr);
  rusage children{};
  ::getrusage(RUSAGE_CHILDREN, &children);
  peaks.readerKb = children.ru_maxrss;
  std::printf("%ld %ld %ld %ld %ld\n", peaks.startKb, peaks.windowKb, peaks.readerKb, peaks.cells, peaks.textBytes);
  return peaks.windowKb > 0 ? 0 : 1;
}

Peaks RunChild(const std::string& folder) {
  std::string self(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
  Peaks peaks;
  if (n <= 0) return peaks;
  self.resize(static_cast<std::size_t>(n));
  FILE* child = ::popen(("'" + self + "' '--peak-child=" + folder + "'").c_str(), "r");
  if (!child) return peaks;
  if (std::fscanf(child, "%ld %ld %ld %ld %ld", &peaks.startKb, &peaks.windowKb, &peaks.readerKb, &peaks.cells,
                  &peaks.textBytes) != 5) {
    peaks = {};
  }
  ::pclose(child);
  return peaks;
}

void BM_ImportWindowPeakMemory(benchmark::State& state) {
  const Workbook& workbook = kWorkbooks[state.range(0)];
  state.SetLabel(workbook.name);
  Peaks peaks;
  for (auto _ : state) peaks = RunChild((Folder() / workbook.name).string());
  if (peaks.windowKb < 0) {
    state.SkipWithError("the window's process failed");
    return;
  }
  constexpr double kMb = 1024.0;  // kB in a MiB
  const double text = static_cast<double>(peaks.textBytes) / (kMb * kMb);
  const double growth = static_cast<double>(peaks.windowKb - peaks.startKb) / kMb;
  state.counters["start_mb"] = static_cast<double>(peaks.startKb) / kMb;
  state.counters["window_peak_mb"] = static_cast<double>(peaks.windowKb) / kMb;
  state.counters["reader_peak_mb"] = static_cast<double>(peaks.readerKb) / kMb;
  state.counters["cells"] = static_cast<double>(peaks.cells);
  state.counters["text_mb"] = text;
  state.counters["window_growth_mb"] = growth;
  // The goal: at most about twice the text given, and nothing for a refused workbook.
  if (text > 0) state.counters["growth_per_text"] = growth / text;
}
BENCHMARK(BM_ImportWindowPeakMemory)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::string folder = peak_memory::ChildWay(argc, argv);
  if (!folder.empty()) {
    QApplication app(argc, argv);
    return ShowWindow(folder);
  }
  return bench_support::RunBenchmarks(argc, argv, Folder);
}
