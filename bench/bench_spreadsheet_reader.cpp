// Reading an information-system export of 10,000 lines (2,000 lecturers, five
// course lines each, fourteen columns) into the import's text grid, as .xlsx
// and as .xls. The peers are the bare libraries on the same files: libzip +
// pugixml unpacking and parsing the sheet and its strings and touching every
// value, and freexl fetching every cell, so the figures show what the grid,
// the number texts and the format rules cost above the unavoidable work.
#include <benchmark/benchmark.h>
#include <freexl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/spreadsheet_reader.h"
#include "platform/spreadsheet_reader_process.h"
#include "../tests/platform/workbook_fixture.h"
#include "bench_support.h"
#include "vrubs_export.h"

namespace {

namespace fs = std::filesystem;
using namespace workbook_fixture;

constexpr int kLines = 10000;

const fs::path& Folder() {
  static const fs::path folder = [] {
    fs::path f = bench_support::FreshFolder("sheet");
    const Rows rows = vrubs_export::Rows(kLines);
    WriteXlsx((f / "vrubs.xlsx").string(), rows);
    WriteXls((f / "vrubs.xls").string(), rows);
    return f;
  }();
  return folder;
}

void Check(benchmark::State& state, const platform::SpreadsheetRead& read) {
  if (!read.Ok() || read.grid.Rows() != kLines + 1) state.SkipWithError("the export was not read whole");
}

void PerLine(benchmark::State& state) {
  state.counters["us_per_line"] = benchmark::Counter(
      static_cast<double>(kLines) / 1e6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ReadXlsx(benchmark::State& state) {
  const std::string path = (Folder() / "vrubs.xlsx").string();
  for (auto _ : state) {
    platform::SpreadsheetRead read = platform::ReadSpreadsheetFile(path);
    Check(state, read);
    benchmark::DoNotOptimize(read);
  }
  PerLine(state);
}
BENCHMARK(BM_ReadXlsx)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same read as the program makes it: in the reader program, the grid
// coming back over the pipe. Its peer is BM_ReadXlsx above.
void BM_ReadXlsxInReaderProgram(benchmark::State& state) {
  const std::string path = (Folder() / "vrubs.xlsx").string();
  platform::FileSpreadsheetReader reader;
  for (auto _ : state) {
    platform::SpreadsheetRead read = reader.Read(path);
    Check(state, read);
    benchmark::DoNotOptimize(read);
  }
  PerLine(state);
}
BENCHMARK(BM_ReadXlsxInReaderProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareLibzipPugixmlPeer(benchmark::State& state) {
  const std::string path = (Folder() / "vrubs.xlsx").string();
  for (auto _ : state) {
    if (vrubs_export::BareParse(path) == 0) state.SkipWithError("the export was not parsed");
  }
  PerLine(state);
}
BENCHMARK(BM_BareLibzipPugixmlPeer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadXls(benchmark::State& state) {
  const std::string path = (Folder() / "vrubs.xls").string();
  for (auto _ : state) {
    platform::SpreadsheetRead read = platform::ReadSpreadsheetFile(path);
    Check(state, read);
    benchmark::DoNotOptimize(read);
  }
  PerLine(state);
}
BENCHMARK(BM_ReadXls)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareFreexlPeer(benchmark::State& state) {
  const std::string path = (Folder() / "vrubs.xls").string();
  for (auto _ : state) {
    const void* handle = nullptr;
    freexl_open(path.c_str(), &handle);
    freexl_select_active_worksheet(handle, 0);
    unsigned int rows = 0;
    unsigned short columns = 0;
    freexl_worksheet_dimensions(handle, &rows, &columns);
    std::size_t touched = 0;
    for (unsigned r = 0; r < rows; ++r) {
      for (unsigned short c = 0; c < columns; ++c) {
        FreeXL_CellValue value;
        if (freexl_get_cell_value(handle, r, c, &value) == FREEXL_OK) touched += value.type;
      }
    }
    freexl_close(handle);
    benchmark::DoNotOptimize(touched);
  }
  PerLine(state);
}
BENCHMARK(BM_BareFreexlPeer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunBenchmarks(
      argc, argv, Folder,
      {{".xlsx read / bare libzip + pugixml", "BM_ReadXlsx", "BM_BareLibzipPugixmlPeer"},
       {".xlsx read in the reader program / bare libzip + pugixml", "BM_ReadXlsxInReaderProgram",
        "BM_BareLibzipPugixmlPeer"},
       {".xls read / bare freexl", "BM_ReadXls", "BM_BareFreexlPeer"}});
}
