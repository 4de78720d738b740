// The month's computation on the program's own path, on working files of 200,
// 2,000 and 20,000 lecturers: the computation window opens (lecturer rows,
// register and day records read, every row's daily cells built and the day
// records applied, written in one transaction), recalculates as the window
// does when it is shown, and recalculates with taxes as "Rapor/USB" does.
// Each iteration starts from a fresh copy of a working file that was never
// computed, so every iteration writes what a month really writes; making the
// copy is not timed. The peer, beside it at every size, is SQLite alone
// reading every row and column of the same copy and updating the twelve
// result fields of every row in one transaction: the file work no
// computation can avoid. The figure per lecturer should stay flat as the
// faculty grows.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/master_data/calendar.h"
#include "core/pay/daily_cells.h"
#include "core/base/message_box.h"
#include "core/base/process_values.h"
#include "core/pay/recalculation.h"
#include "core/base/record.h"
#include "core/pay/row_amounts.h"
#include "core/pay/row_checks.h"
#include "core/base/schema.h"
#include "core/tables/initial_loads.h"
#include "store/table.h"
#include "../tests/core/hesapla_fixture.h"
#include "../tests/core/table_fixture.h"
#include "bare_sqlite.h"
#include "bench_support.h"
#include "month_folder.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
  static const fs::path folder = bench_support::FreshFolder("recalc");
  return folder;
}

// The working folder of a faculty of this size, made once.
const fs::path& Template(int lecturers) {
  static std::map<int, fs::path> made;
  if (auto it = made.find(lecturers); it != made.end()) return it->second;
  const fs::path folder = Folder() / ("template-" + std::to_string(lecturers));
  fs::create_directories(folder);
  month_folder::Write(folder, {lecturers});
  return made.emplace(lecturers, folder).first->second;
}

// A fresh copy of the template's working file in the template's folder.
std::string FreshWorkingFile(const fs::path& folder, const std::string& name) {
  return bench_support::FreshCopy(folder / hesapla_fixture::kDatabase, folder / name);
}

core::WorkingMonth MonthOf(const fs::path& folder, const std::string& database) {
  core::WorkingMonth month;
  month.workFolder = folder.string();
  month.workDatabase = database;
  {
    store::Table a;
    a.SetConnectionString((folder / database).string());
    a.SetTableName("anaveriler");
    a.Open();
    month.anaveriler = core::Record::FromTable(a);
  }
  month.calendar = core::ComputeAccrualMonth(core::CalendarMasterDataFrom(month.anaveriler)).calendar;
  return month;
}

void PerLecturer(benchmark::State& state) {
  const auto lecturers = static_cast<double>(state.range(0));
  state.counters["lecturers"] = lecturers;
  state.counters["us_per_lecturer"] =
      benchmark::Counter(lecturers / 1e6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The program's path: what the computation window and "Rapor/USB" do.
void BM_ProgramPath(benchmark::State& state) {
  const fs::path& folder = Template(static_cast<int>(state.range(0)));
  core::ScopedScriptedMessageBox box;
  core::ProcessValues values;
  int errors = 0, warnings = 0, applied = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string file = FreshWorkingFile(folder, "calisma.mdb");
    core::Recalculation::Setup setup{MonthOf(folder, "calisma.mdb")};
    setup.showMessages = false;
    state.ResumeTiming();
    {
      core::Recalculation window(setup, values);
      const core::OpenReport open = window.Open();
      if (!open.opened) state.SkipWithError("the month did not open");
      applied = open.build.records.Applied();
      window.RecalculateAll(false);
      const core::RecalculationReport report = window.RecalculateAll(true);
      if (report.failed) state.SkipWithError("the recalculation failed");
      errors = report.errors;
      warnings = report.warnings;
      window.Close();
    }
  }
  PerLecturer(state);
  state.counters["day_records_applied"] = applied;
  state.counters["errors"] = errors;
  state.counters["warnings"] = warnings;
}
BENCHMARK(BM_ProgramPath)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a recalculation writes into each row: the hours, fees, amounts, taxes
// and the verdict.
const std::vector<std::string>& ResultFields() {
  static const std::vector<std::string> fields = {"Teoriktoplam", "Digertoplam",    "Ucret",        "Ucretzamli",
                                                  "TeorikTutari", "Digertutari",    "Ucrettoplami", "Gelirvergisi",
                                                  "Damgavergisi", "KesintiToplami", "Netelegecen",  "Kontrol"};
  return fields;
}

// SQLite alone on a fresh copy of the same working file: every row and
// column read, the twelve result fields of every row updated through one
// prepared statement in one transaction.
void BM_BareSqlitePeer(benchmark::State& state) {
  const fs::path& folder = Template(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    const std::string path = FreshWorkingFile(folder, "calisma.mdb");
    state.ResumeTiming();
    const std::size_t written = bare_sqlite::RewriteEveryRow(path, core::kInitialLoadTable, ResultFields(),
                                                             [](std::size_t row, std::vector<std::string>& texts) {
                                                               const std::string value = std::to_string(row) + ".25";
                                                               for (std::string& text : texts) text = value;
                                                             });
    if (written == 0) state.SkipWithError("SQLite could not rewrite the rows");
  }
  PerLecturer(state);
}
BENCHMARK(BM_BareSqlitePeer)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The computation and the checks alone, on 2,000 rows held in memory whose
// daily cells are built: what the program's path spends above the file.
void BM_ComputationInMemory(benchmark::State& state) {
  const fs::path& folder = Template(static_cast<int>(state.range(0)));
  const core::WorkingMonth working = MonthOf(folder, hesapla_fixture::kDatabase);
  const auto month = core::PrepareMonthComputation(working.anaveriler, working.calendar, true);
  const auto cellsMonth = core::DailyCellsMonthFrom(working.calendar, "Ders");
  std::vector<core::Record> rows;
  {
    auto loads = table_fixture::OpenTable((folder / hesapla_fixture::kDatabase).string(), "ilkyükler", "Sirano");
    for (loads->First(); !loads->Eof(); loads->Next()) {
      rows.push_back(core::Record::FromTable(*loads));
      core::BuildDailyCells(rows.back(), cellsMonth);
    }
  }
  auto lecturers = table_fixture::OpenTable((folder / "hocalar.mdb").string(), "Hocalar", "Sicilno");
  const core::RegisterLookup lookup = core::RegisterLookupOf(*lecturers);
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<core::Record> work = rows;
    state.ResumeTiming();
    core::ProblemList problems;
    for (auto& row : work) {
      core::CalculateRow(row, month);
      core::ValidateRow(row, month, lookup);
      core::CheckRowLoads(row, month, problems);
    }
    benchmark::DoNotOptimize(work);
  }
  PerLecturer(state);
}
BENCHMARK(BM_ComputationInMemory)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench_support::Ratio> ratios;
  for (const char* size : {"200", "2000", "20000"}) {
    ratios.push_back({std::string("program path / bare SQLite, ") + size + " lecturers",
                      std::string("BM_ProgramPath/") + size, std::string("BM_BareSqlitePeer/") + size});
  }
  return bench_support::RunBenchmarks(argc, argv, Folder, ratios);
}
