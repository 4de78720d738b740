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

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/master_data/calendar.h"
#include "core/pay/daily_cells.h"
#include "core/tables/day_records.h"
#include "core/base/message_box.h"
#include "core/base/process_values.h"
#include "core/pay/recalculation.h"
#include "core/base/record.h"
#include "core/pay/row_amounts.h"
#include "core/pay/row_checks.h"
#include "core/base/schema.h"
#include "store/table.h"
#include "support/codepage.h"
#include "../tests/core/hesapla_fixture.h"
#include "../tests/core/register_fixture.h"
#include "../tests/core/table_fixture.h"
#include "bench_support.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
  static const fs::path folder = bench_support::FreshFolder("recalc");
  return folder;
}

// The working folder of a faculty of this size, made once: the month's
// working file as the initial loads left it (weekly loads, no daily cells, no
// results), the register, the day records and the signatory file.
const fs::path& Template(int lecturers) {
  static std::map<int, fs::path> made;
  if (auto it = made.find(lecturers); it != made.end()) return it->second;
  const fs::path folder = Folder() / ("template-" + std::to_string(lecturers));
  fs::create_directories(folder);
  std::vector<core::Record> loads, registered, dayRecords;
  for (int i = 0; i < lecturers; ++i) {
    core::Record row = bench_support::SyntheticLecturer(i);
    // Bases from 0 up to about 4.2 million, so every bracket and every
    // crossing is met.
    row.Set("Matrahi", std::to_string((i * 2111) % 4200000) + ".50");
    row.Set("ArifeTeorik", "1");
    row.Set("Kontrol", ">");
    loads.push_back(row);
    // Every fiftieth lecturer has left the register.
    if (i % 50 != 49) registered.push_back(register_fixture::RegisterOf(row));
    // Every fourth lecturer was on leave for two days and made one lesson up.
    if (i % 4 == 0) {
      const std::string sicil = row.Get("Sicilno");
      for (const bool makeUp : {false, true}) {
        dayRecords.push_back(core::Record{{"Sirano", std::to_string(dayRecords.size() + 1)},
                                          {"Sicilno", sicil},
                                          {"Unvani", row.Get("Unvani")},
                                          {"Adi", row.Get("Adi")},
                                          {"Soyadi", row.Get("Soyadi")},
                                          {"NeredenGeliyor", row.Get("NeredenGeliyor")},
                                          {"GiTRB", makeUp ? "Telafi" : "İzinli"},
                                          {"OgretimTuru", makeUp ? "NÖ" : "NÖ/İÖ/YO"},
                                          {"Yil", "2024"},
                                          {"Ay", core::DayRecordMonthText(4)},
                                          {"BasladigiGun", makeUp ? "19" : "16"},
                                          {"BittigiGun", makeUp ? "19" : "17"},
                                          {"TeorikZamsiz", makeUp ? "1" : "0"},
                                          {"TeorikZamli", "0"},
                                          {"DigerZamsiz", "0"},
                                          {"DigerZamli", "0"}});
      }
    }
  }
  core::Record master = hesapla_fixture::Master();
  for (const auto& field : core::AnaveriTableDef().fields) {
    if (field.name.rfind("Tatiller", 0) == 0 && !master.Has(field.name)) master.Set(field.name, "00.00.0000");
  }
  hesapla_fixture::WriteWorkingDatabase((folder / hesapla_fixture::kDatabase).string(), master, loads);
  table_fixture::Fill((folder / "hocalar.mdb").string(), core::HocalarTableDef(), registered);
  table_fixture::Fill((folder / "GiTRB.mdb").string(), core::GiTRBTableDef(), dayRecords);
  std::string signatories;
  for (const char* line : {hesapla_fixture::kHead, hesapla_fixture::kSecretary, hesapla_fixture::kAccrualOfficer}) {
    signatories += support::Utf8ToCp1254(line) + "\r\n";
  }
  std::ofstream(folder / "yetkililer.txt", std::ios::binary) << signatories;
  return made.emplace(lecturers, folder).first->second;
}

// A copy of the template's working file in the template's folder, on the disk
// before the clock runs: the first commit must not pay for writing the copy.
std::string FreshWorkingFile(const fs::path& folder, const std::string& name) {
  const fs::path to = folder / name;
  fs::remove(to);
  fs::copy_file(folder / hesapla_fixture::kDatabase, to);
  const int fd = ::open(to.c_str(), O_RDONLY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  return to.string();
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
  state.counters["us_per_lecturer"] = benchmark::Counter(
      lecturers / 1e6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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
  static const std::vector<std::string> fields = {
      "Teoriktoplam", "Digertoplam",  "Ucret",        "Ucretzamli",     "TeorikTutari", "Digertutari",
      "Ucrettoplami", "Gelirvergisi", "Damgavergisi", "KesintiToplami", "Netelegecen",  "Kontrol"};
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
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    std::vector<std::int64_t> rowids;
    std::vector<std::vector<std::string>> rows;
    {
      sqlite3_stmt* select = nullptr;
      sqlite3_prepare_v2(db, "SELECT rowid, * FROM \"ilkyükler\" ORDER BY rowid", -1, &select, nullptr);
      const int columns = sqlite3_column_count(select);
      while (sqlite3_step(select) == SQLITE_ROW) {
        rowids.push_back(sqlite3_column_int64(select, 0));
        std::vector<std::string> row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 1; c < columns; ++c) {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, c));
          row.emplace_back(text != nullptr ? text : "");
        }
        rows.push_back(std::move(row));
      }
      sqlite3_finalize(select);
    }
    std::string sql = "UPDATE \"ilkyükler\" SET ";
    for (std::size_t i = 0; i < ResultFields().size(); ++i) sql += (i ? ", \"" : "\"") + ResultFields()[i] + "\" = ?";
    sql += " WHERE rowid = ?";
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &update, nullptr);
    for (std::size_t r = 0; r < rowids.size(); ++r) {
      const std::string value = std::to_string(r) + ".25";
      int n = 1;
      for (std::size_t i = 0; i < ResultFields().size(); ++i) {
        sqlite3_bind_text(update, n++, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
      }
      sqlite3_bind_int64(update, n, rowids[r]);
      sqlite3_step(update);
      sqlite3_reset(update);
    }
    sqlite3_finalize(update);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    benchmark::DoNotOptimize(rows);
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

int main(int argc, char** argv) { return bench_support::RunBenchmarks(argc, argv, Folder); }
