// The month build on a faculty-sized working database: 2,000 lecturers and
// 10,000 day records, on a working file whose month was never built (each
// iteration starts from a fresh copy, made before the clock runs). The peer is
// SQLite alone on the same fresh copy: every row and column read and the 63
// fields the build writes (the daily cells and the check field) set in every
// row, with texts of the same size, in one transaction through one prepared
// statement; the figure shows what the computation and the store cost above
// the file work no build can avoid. Beside it, the same pass through the
// program's own store, and the computation alone in memory.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/master_data/calendar.h"
#include "core/pay/daily_cells.h"
#include "core/tables/day_records.h"
#include "core/tables/initial_loads.h"
#include "core/base/message_box.h"
#include "core/pay/month_build.h"
#include "core/base/record.h"
#include "core/base/schema.h"
#include "store/table.h"
#include "../tests/core/table_fixture.h"
#include "bare_sqlite.h"
#include "bench_support.h"

namespace {

namespace fs = std::filesystem;
using table_fixture::Fill;

constexpr int kLecturers = 2000;
constexpr int kDayRecords = 10000;

std::string Sicil(int i) {
  std::string s = std::to_string(10000 + i);
  return s;
}

// A working folder with the three files, made once per run.
const fs::path& Folder() {
  static const fs::path folder = [] {
    fs::path f = bench_support::FreshFolder("month");
    std::vector<core::Record> loads, register_, records;
    static const char* const kWeekly[] = {"2+1", "3", "", "4+2", "1+1", "", ""};
    for (int i = 0; i < kLecturers; ++i) {
      core::Record row{{"Sicilno", Sicil(i)},
                       {"Sirano", std::to_string(i + 1)},
                       {"Adi", "AD"},
                       {"Soyadi", "SOYAD"},
                       {"NeredenGeliyor", "Fi"},
                       {"Sinavyuku", "23"},
                       {"Ekim28Teorik", "1"},
                       {"ArifeTeorik", "2"}};
      for (int k = 1; k <= 7; ++k) {
        row.Set(core::WeeklyTheoryField(k), kWeekly[(k + i) % 7]);
        row.Set(core::WeeklyOtherField(k), kWeekly[(k + i + 3) % 7]);
      }
      loads.push_back(row);
      register_.push_back(core::Record{{"Sicilno", Sicil(i)}, {"Adi", "AD"}, {"Soyadi", "SOYAD"}});
    }
    static const char* const kKinds[] = {"İzinli", "Görevli", "Telafi", "Raporlu", "Başka"};
    for (int j = 0; j < kDayRecords; ++j) {
      // Each lecturer gets about five records, on days 1, 7, 13, 19 and 25
      // (none a Sunday or holiday in October 2016), spans of up to three days.
      const int day = 1 + (j / (kLecturers + 20)) % 5 * 6;
      const char* kind = kKinds[j % 5];
      const bool makeUp = j % 5 == 2;
      // Most records belong to October 2016; every tenth to another month.
      const int month = j % 10 == 9 ? 9 : 10;
      core::Record r{{"Sirano", std::to_string(j + 1)},
                     {"Sicilno", Sicil((j * 13) % (kLecturers + 20))},  // a few lecturers are missing
                     {"Unvani", "Doç.Dr."},
                     {"Adi", "AD"},
                     {"Soyadi", "SOYAD"},
                     {"NeredenGeliyor", "Fi"},
                     {"GiTRB", kind},
                     {"OgretimTuru", makeUp ? "NÖ" : "NÖ/İÖ/YO"},
                     {"Yil", "2016"},
                     {"Ay", core::DayRecordMonthText(month)},
                     {"BasladigiGun", std::to_string(day)},
                     {"BittigiGun", std::to_string(makeUp ? day : day + j % 3)},
                     {"TeorikZamsiz", makeUp ? "1" : "0"},
                     {"TeorikZamli", "0"},
                     {"DigerZamsiz", "0"},
                     {"DigerZamli", makeUp ? "1" : "0"}};
      records.push_back(r);
    }
    Fill((f / "test.mdb").string(), core::IlkyuklerTableDef(), loads);
    Fill((f / "hocalar.mdb").string(), core::HocalarTableDef(), register_);
    Fill((f / "GiTRB.mdb").string(), core::GiTRBTableDef(), records);
    return f;
  }();
  return folder;
}

void PerLecturer(benchmark::State& state) {
  state.counters["lecturers"] = kLecturers;
  state.counters["time_per_lecturer"] =
      benchmark::Counter(kLecturers, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

core::MonthBuildInput October2016() {
  core::CalendarMasterData data;
  data.Aitolduguay = "10";
  data.Butceyili = "2016";
  data.Ogretimyili = "2016-2017";
  data.YukTuru = "Ders";
  core::MonthBuildInput input;
  input.workFolder = Folder().string();
  input.calendar = core::ComputeAccrualMonth(data).calendar;
  input.YukTuru = "Ders";
  input.Normal = true;
  input.showMessages = false;
  return input;
}

// A fresh copy of the never-built working file.
std::string FreshCopy() { return bench_support::FreshCopy(Folder() / "test.mdb", Folder() / "calisma.mdb"); }

std::unique_ptr<store::Table> OpenLoads(const std::string& path) {
  return table_fixture::OpenTable(path, core::kInitialLoadTable);
}

// Opens the working table, builds every lecturer's cells, applies the day
// records and writes the month back in one transaction.
void BM_MonthBuild(benchmark::State& state) {
  core::ScopedScriptedMessageBox box;
  const core::MonthBuildInput input = October2016();
  int applied = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string path = FreshCopy();
    state.ResumeTiming();
    auto table = OpenLoads(path);
    const auto result = core::BuildMonth(*table, input);
    applied = result.records.Applied();
    benchmark::DoNotOptimize(applied);
    state.PauseTiming();
    table.reset();
    state.ResumeTiming();
  }
  state.counters["day_records"] = kDayRecords;
  state.counters["applied"] = applied;
  PerLecturer(state);
}
BENCHMARK(BM_MonthBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

const char* const kCells[] = {"2+1", "3", "", "4+2", "İ", "1T1", "G"};

// The fields the build writes: 31 days of theory and of other teaching, and
// the check field.
const std::vector<std::string>& WrittenFields() {
  static const std::vector<std::string> fields = [] {
    std::vector<std::string> f;
    for (int d = 1; d <= 31; ++d) {
      f.push_back(core::DailyTheoryField(d));
      f.push_back(core::DailyOtherField(d));
    }
    f.push_back("Kontrol");
    return f;
  }();
  return fields;
}

// The peer: SQLite alone reads every row of the fresh copy and writes the 63
// fields into every row (cells of up to three characters and the check
// field).
void BM_BareSqlitePeer(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const std::string path = FreshCopy();
    state.ResumeTiming();
    const std::size_t written = bare_sqlite::RewriteEveryRow(path, core::kInitialLoadTable, WrittenFields(),
                                                             [](std::size_t row, std::vector<std::string>& texts) {
                                                               for (std::size_t d = 0; d < 31; ++d) {
                                                                 texts[2 * d] = kCells[(row + d + 1) % 7];
                                                                 texts[2 * d + 1] = kCells[(row + d + 4) % 7];
                                                               }
                                                               texts.back() = ">";
                                                             });
    if (written != static_cast<std::size_t>(kLecturers)) state.SkipWithError("SQLite could not rewrite the rows");
  }
  PerLecturer(state);
}
BENCHMARK(BM_BareSqlitePeer)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same pass through the program's store: the same open of the same fresh
// copy, a read of every row into records and a write of the 63 fields,
// without any computation.
void BM_StorePassPeer(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const std::string path = FreshCopy();
    state.ResumeTiming();
    auto table = OpenLoads(path);
    std::vector<core::Record> rows;
    std::vector<store::Table::Bookmark> marks;
    for (table->First(); !table->Eof(); table->Next()) {
      rows.push_back(core::Record::FromTable(*table));
      marks.push_back(table->GetBookmark());
    }
    store::Transaction transaction(*table->GetDatabase());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      for (int d = 1; d <= 31; ++d) {
        rows[i].Set(core::DailyTheoryField(d), kCells[(i + static_cast<std::size_t>(d)) % 7]);
        rows[i].Set(core::DailyOtherField(d), kCells[(i + static_cast<std::size_t>(d) + 3) % 7]);
      }
      rows[i].Set("Kontrol", ">");
      table->GotoBookmark(marks[i]);
      table->Edit();
      core::WriteCells(*table, rows[i]);
      table->Post();
    }
    transaction.Commit();
    state.PauseTiming();
    table.reset();
    state.ResumeTiming();
  }
  PerLecturer(state);
}
BENCHMARK(BM_StorePassPeer)->Unit(benchmark::kMillisecond)->UseRealTime();

// The computation alone, in memory: cells of 2,000 rows and 10,000 records.
void BM_MonthComputationInMemory(benchmark::State& state) {
  const core::MonthBuildInput input = October2016();
  std::vector<core::Record> rows;
  {
    auto table = OpenLoads((Folder() / "test.mdb").string());
    for (table->First(); !table->Eof(); table->Next()) rows.push_back(core::Record::FromTable(*table));
  }
  const auto sources = core::ReadDayRecordSources(input.workFolder, {});
  const auto cellsMonth = core::DailyCellsMonthFrom(input.calendar, "Ders");
  const auto month = core::DayRecordMonthFrom(input.calendar, "Ders", "NÖ");
  for (auto _ : state) {
    std::vector<core::Record> work = rows;
    for (auto& row : work) core::BuildDailyCells(row, cellsMonth);
    auto result = core::ApplyDayRecords(sources.dayRecords, work, sources.registerStaff, month);
    benchmark::DoNotOptimize(result);
  }
  PerLecturer(state);
}
BENCHMARK(BM_MonthComputationInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunBenchmarks(argc, argv, Folder,
                                      {{"month build / bare SQLite pass", "BM_MonthBuild", "BM_BareSqlitePeer"},
                                       {"month build / store pass", "BM_MonthBuild", "BM_StorePassPeer"},
                                       {"store pass / bare SQLite pass", "BM_StorePassPeer", "BM_BareSqlitePeer"}});
}
