// The full recalculation of a month with taxes, on a faculty-sized working
// database of 2,000 lecturers: every row read from the SQLite file, its hours,
// fees, amounts and taxes computed, checked against the register and written
// back in one transaction. Two peers: the store's own pass, which reads every
// row and writes the result fields back, shows what the computation and the
// checks cost above the file work they cannot avoid; SQLite alone, reading
// the same rows and updating the same fields through one prepared statement,
// shows what the store costs above SQLite.
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/daily_cells.h"
#include "core/record.h"
#include "core/row_amounts.h"
#include "core/row_checks.h"
#include "core/schema.h"
#include "store/table.h"
#include "../tests/core/pay_month_fixture.h"
#include "../tests/core/register_fixture.h"
#include "../tests/core/table_fixture.h"
#include "bench_support.h"

namespace {

namespace fs = std::filesystem;
using pay_month_fixture::Master;
using table_fixture::Fill;

constexpr int kLecturers = 2000;

core::MonthCalendar April2024() { return core::ComputeAccrualMonth(pay_month_fixture::April2024MasterData()).calendar; }

// A working database whose rows hold the month's daily cells, and the register.
const fs::path& Folder() {
  static const fs::path folder = [] {
    fs::path f = bench_support::FreshFolder("recalc");
    const auto cellsMonth = core::DailyCellsMonthFrom(April2024(), "Ders");
    std::vector<core::Record> loads, lecturers;
    for (int i = 0; i < kLecturers; ++i) {
      core::Record row = bench_support::SyntheticLecturer(i);
      // Bases from 0 up to about 4.2 million, so every bracket and every
      // crossing is met.
      row.Set("Matrahi", std::to_string((i * 2111) % 4200000) + ".50");
      row.Set("ArifeTeorik", "1");
      core::BuildDailyCells(row, cellsMonth);
      // Every fourth lecturer was on leave for two days and made one lesson up.
      if (i % 4 == 0) {
        row.Set("T16", "İ");
        row.Set("D16", "İ");
        row.Set("T17", "İ");
        row.Set("D17", "İ");
        row.Set("T19", "3T1");
        row.Set("Kontrol", "İ16-17T19-19T2+0D0+0");
      }
      loads.push_back(row);
      // Every fiftieth lecturer has left the register.
      if (i % 50 == 49) continue;
      lecturers.push_back(register_fixture::RegisterOf(row));
    }
    Fill((f / "test.mdb").string(), core::IlkyuklerTableDef(), loads);
    Fill((f / "hocalar.mdb").string(), core::HocalarTableDef(), lecturers);
    return f;
  }();
  return folder;
}

std::unique_ptr<store::Table> OpenTable(const char* file, const std::string& name, const char* index) {
  return table_fixture::OpenTable((Folder() / file).string(), name, index);
}

void ReportCounters(benchmark::State& state) {
  state.counters["lecturers"] = kLecturers;
  state.counters["time_per_lecturer"] =
      benchmark::Counter(kLecturers, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_kib"] = static_cast<double>(usage.ru_maxrss);
}

// The recalculation with taxes, as the report run does it: every row read,
// computed, checked and written back, in one transaction.
void BM_RecalculationWithTaxes(benchmark::State& state) {
  const auto month = core::PrepareMonthComputation(Master(), April2024(), true);
  int errors = 0, warnings = 0;
  for (auto _ : state) {
    auto loads = OpenTable("test.mdb", core::IlkyuklerTableDef().name, "Sirano");
    auto lecturers = OpenTable("hocalar.mdb", core::HocalarTableDef().name, "Sicilno");
    const core::RegisterLookup lookup = core::RegisterLookupOf(*lecturers);
    core::ProblemList problems;
    store::Transaction transaction(*loads->GetDatabase());
    for (loads->First(); !loads->Eof(); loads->Next()) {
      const core::Record before = core::Record::FromTable(*loads);
      core::Record row = before;
      if (core::CalculateRow(row, month) != 0) row.Set("Kontrol", core::kUnexplainedRowError);
      core::ValidateRow(row, month, lookup);
      core::CheckRowLoads(row, month, problems);
      // As the computation window writes a row: the fields that changed.
      bool changed = false;
      for (const auto& [field, value] : row.Fields()) {
        if (value == before.Get(field) || !loads->HasField(field)) continue;
        if (!changed) loads->Edit();
        changed = true;
        loads->SetText(field, value);
      }
      if (changed) loads->Post();
    }
    transaction.Commit();
    errors = problems.Counts().errors;
    warnings = problems.Counts().warnings;
  }
  ReportCounters(state);
  state.counters["errors"] = errors;
  state.counters["warnings"] = warnings;
}
BENCHMARK(BM_RecalculationWithTaxes)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a recalculation writes into each row: the hours, fees, amounts, taxes
// and the verdict.
const std::vector<std::string>& ResultFields() {
  static const std::vector<std::string> fields = {
      "Teoriktoplam", "Digertoplam",  "Ucret",        "Ucretzamli",     "TeorikTutari", "Digertutari",
      "Ucrettoplami", "Gelirvergisi", "Damgavergisi", "KesintiToplami", "Netelegecen",  "Kontrol"};
  return fields;
}

// A value that differs from the one stored by the run before, so every
// iteration really writes.
std::string ResultValue(int iteration, int row) { return std::to_string((iteration % 2) * 100000 + row) + ".25"; }

// The store's own pass: the same tables opened, every row read as the
// recalculation reads it, the result fields written back, one transaction.
void BM_StorePassPeer(benchmark::State& state) {
  int iteration = 0;
  for (auto _ : state) {
    auto loads = OpenTable("test.mdb", core::IlkyuklerTableDef().name, "Sirano");
    store::Transaction transaction(*loads->GetDatabase());
    int row = 0;
    for (loads->First(); !loads->Eof(); loads->Next(), ++row) {
      core::Record record = core::Record::FromTable(*loads);
      for (const std::string& field : ResultFields()) record.Set(field, ResultValue(iteration, row));
      loads->Edit();
      for (const std::string& field : ResultFields()) loads->SetText(field, record.Get(field));
      loads->Post();
    }
    transaction.Commit();
    ++iteration;
  }
  ReportCounters(state);
}
BENCHMARK(BM_StorePassPeer)->Unit(benchmark::kMillisecond)->UseRealTime();

// The bare peer: SQLite alone, every row and column read as the store reads
// a table, and the same result fields updated through one prepared statement
// in one transaction.
void BM_BareSqlitePeer(benchmark::State& state) {
  const std::string path = (Folder() / "test.mdb").string();
  int iteration = 0;
  for (auto _ : state) {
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
      const std::string value = ResultValue(iteration, static_cast<int>(r));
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
    ++iteration;
  }
  ReportCounters(state);
}
BENCHMARK(BM_BareSqlitePeer)->Unit(benchmark::kMillisecond)->UseRealTime();

// The computation and checks alone, on rows held in memory, with the register
// look-up of an open table.
void BM_RecalculationInMemory(benchmark::State& state) {
  const auto month = core::PrepareMonthComputation(Master(), April2024(), true);
  std::vector<core::Record> rows;
  {
    auto loads = OpenTable("test.mdb", core::IlkyuklerTableDef().name, "Sirano");
    for (loads->First(); !loads->Eof(); loads->Next()) rows.push_back(core::Record::FromTable(*loads));
  }
  auto lecturers = OpenTable("hocalar.mdb", core::HocalarTableDef().name, "Sicilno");
  const core::RegisterLookup lookup = core::RegisterLookupOf(*lecturers);
  for (auto _ : state) {
    std::vector<core::Record> work = rows;
    core::ProblemList problems;
    for (auto& row : work) {
      core::CalculateRow(row, month);
      core::ValidateRow(row, month, lookup);
      core::CheckRowLoads(row, month, problems);
    }
    benchmark::DoNotOptimize(work);
  }
  ReportCounters(state);
}
BENCHMARK(BM_RecalculationInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks(argc, argv, Folder); }
