// The two imports of the information system's export as the program makes
// them, on exports of 2,000, 8,000 and 32,000 course lines (five lines a
// lecturer): the .xlsx file read in the reader program, the grid checked,
// and the lecturers missing from the register added (half of the export's
// lecturers are in it, every tenth of those under another surname), or the
// weekly loads of the registered lecturers written into an empty list. Each
// timed run starts from a fresh copy of its table, made before the clock
// runs. The peer, beside every size, is libzip and pugixml alone parsing the
// same file; beside it too, the program's store alone appending as many rows
// as the import makes. The time per line should stay flat as the export
// grows: a staff number is looked up in a map, never by walking the register.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/base/record.h"
#include "core/base/schema.h"
#include "core/base/text_grid.h"
#include "core/lists/vrubs_import.h"
#include "platform/spreadsheet_reader_process.h"
#include "core/pay_month_fixture.h"
#include "store/table.h"
#include "../tests/core/table_fixture.h"
#include "../tests/platform/workbook_fixture.h"
#include "bench_support.h"
#include "vrubs_export.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLineCounts[] = {2000, 8000, 32000};

const fs::path& Folder() {
  static const fs::path folder = bench_support::FreshFolder("vrubs");
  return folder;
}

std::string Staff(int lecturer) { return std::to_string(vrubs_export::StaffNumber(lecturer)); }

// The export of this many lines, written once.
std::string Export(int lines) {
  const fs::path path = Folder() / ("VRUBS-" + std::to_string(lines) + ".xlsx");
  if (!fs::exists(path)) workbook_fixture::WriteXlsx(path.string(), vrubs_export::Rows(lines));
  return path.string();
}

// The register of the export's even lecturers (every tenth of them with
// another surname, to be reported), written once.
std::string RegisterTemplate(int lines) {
  const fs::path path = Folder() / ("hocalar-" + std::to_string(lines) + ".mdb");
  if (!fs::exists(path)) {
    std::vector<core::Record> rows;
    for (int j = 0; j < lines / 5; j += 2) {
      rows.push_back(core::Record{{"Sicilno", Staff(j)},
                                  {"Unvani", "Prof.Dr."},
                                  {"Adi", "AD" + std::to_string(j)},
                                  {"Soyadi", j % 10 == 0 ? std::string("BAŞKA") : "SOYAD" + std::to_string(j)},
                                  {"VergiKimlikNo", bench_support::SyntheticIdentity(j)},
                                  {"Banno", "TR340001000000000001234567"},
                                  {"Neredengeliyor", "Fi"},
                                  {"Kontrol", ">"}});
    }
    table_fixture::Fill(path.string(), core::HocalarTableDef(), rows);
  }
  return path.string();
}

std::string EmptyLoadsTemplate() {
  const fs::path path = Folder() / "bos-ilkyukler.mdb";
  if (!fs::exists(path)) table_fixture::Fill(path.string(), core::IlkyuklerTableDef(), {});
  return path.string();
}

// The export read as the import windows read it: in the reader program, the
// grid checked before anything is imported.
bool ReadExport(benchmark::State& state, const std::string& path, core::TextGrid& grid) {
  static platform::FileSpreadsheetReader reader;
  platform::SpreadsheetRead read = reader.Read(path);
  if (!read.Ok()) {
    state.SkipWithError(read.reason.c_str());
    return false;
  }
  if (auto refused = core::CheckVrubsGrid(read.grid, path)) {
    state.SkipWithError(refused->c_str());
    return false;
  }
  grid = std::move(read.grid);
  return true;
}

void PerLine(benchmark::State& state) {
  state.counters["lines"] = static_cast<double>(state.range(0));
  state.counters["us_per_line"] =
      benchmark::Counter(static_cast<double>(state.range(0)) / 1e6,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ImportLecturers(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const std::string file = Export(lines);
  const std::string source = RegisterTemplate(lines);
  int added = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto hocalar =
        table_fixture::OpenTable(bench_support::FreshCopy(source, Folder() / "hocalar.mdb"), "Hocalar", "Soyadi");
    state.ResumeTiming();
    core::TextGrid grid;
    if (!ReadExport(state, file, grid)) break;
    core::LecturerImportResult result = core::ImportLecturers(grid, *hocalar);
    if (!result.failure.empty()) state.SkipWithError(result.failure.c_str());
    added = result.added;
    state.PauseTiming();
    hocalar.reset();
    state.ResumeTiming();
  }
  state.counters["added"] = added;
  PerLine(state);
}

void BM_ImportInitialLoads(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const std::string file = Export(lines);
  const std::string emptyLoads = EmptyLoadsTemplate();
  auto hocalar = table_fixture::OpenTable(RegisterTemplate(lines), "Hocalar", "Soyadi");
  int count = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto loads = table_fixture::OpenTable(bench_support::FreshCopy(emptyLoads, Folder() / "Ekim.mdb"), "ilkyükler");
    state.ResumeTiming();
    core::TextGrid grid;
    if (!ReadExport(state, file, grid)) break;
    core::InitialLoadImportResult result =
        core::ImportInitialLoads(grid, *loads, *hocalar, pay_month_fixture::Master());
    if (!result.failure.empty()) state.SkipWithError(result.failure.c_str());
    count = result.count;
    state.PauseTiming();
    loads.reset();
    state.ResumeTiming();
  }
  state.counters["rows"] = count;
  PerLine(state);
}

// The peer: libzip and pugixml alone on the same file.
void BM_BareParsePeer(benchmark::State& state) {
  const std::string file = Export(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (vrubs_export::BareParse(file) == 0) state.SkipWithError("the export was not parsed");
  }
  PerLine(state);
}

// The store alone: as many rows as the initial-load import makes (one for
// each registered lecturer of the export) of the identity fields and weekly
// cells, appended in one transaction.
void BM_StoreAppendPeer(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const std::string emptyLoads = EmptyLoadsTemplate();
  for (auto _ : state) {
    state.PauseTiming();
    auto loads = table_fixture::OpenTable(bench_support::FreshCopy(emptyLoads, Folder() / "Ekim.mdb"), "ilkyükler");
    state.ResumeTiming();
    {
      store::Transaction transaction(*loads->GetDatabase());
      for (int i = 0; i < lines / 5; i += 2) {
        loads->Append();
        loads->SetFloat("Sirano", i + 1);
        loads->SetText("Sicilno", Staff(i));
        for (const char* f : {"Adi", "Soyadi", "Unvani", "VergiKimlikNo", "Banno", "Bankano", "NeredenGeliyor",
                              "iseBaslamaTarihi", "Matrahi", "Kontrol", "T01", "T02", "D01", "D02"}) {
          loads->SetText(f, "1");
        }
        loads->Post();
      }
      transaction.Commit();
    }
    state.PauseTiming();
    loads.reset();
    state.ResumeTiming();
  }
  PerLine(state);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (const int lines : kLineCounts) b->Arg(lines);
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(BM_ImportLecturers)->Apply(Sizes);
BENCHMARK(BM_ImportInitialLoads)->Apply(Sizes);
BENCHMARK(BM_BareParsePeer)->Apply(Sizes);
BENCHMARK(BM_StoreAppendPeer)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench_support::Ratio> ratios;
  for (const int lines : kLineCounts) {
    const std::string size = "/" + std::to_string(lines);
    ratios.push_back({"lecturer import / bare parse, " + std::to_string(lines) + " lines", "BM_ImportLecturers" + size,
                      "BM_BareParsePeer" + size});
    ratios.push_back({"initial-load import / bare parse, " + std::to_string(lines) + " lines",
                      "BM_ImportInitialLoads" + size, "BM_BareParsePeer" + size});
  }
  return bench_support::RunBenchmarks(argc, argv, Folder, ratios);
}
