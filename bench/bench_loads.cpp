// The full checks of the two lists and the tax-base import, on files the size
// of a large faculty and ten times that: the initial-load check of every
// lecturer (register comparison, weekly sum, fees, all rules, the verdicts
// written back in one transaction), the check of every day record, and the
// rectorate's file read, judged and written. Each has a peer that only passes
// the store over the same rows and writes the same field back, so the figures
// show what the checks cost above the file work they cannot avoid. Every timed
// run starts from a fresh copy of its file, so each one writes its verdicts.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/master_data/calendar.h"
#include "core/lists/day_record_checks.h"
#include "core/lists/initial_load_checks.h"
#include "core/tables/initial_loads.h"
#include "core/tables/lecturer_register.h"
#include "core/tables/day_records.h"
#include "core/base/record.h"
#include "core/pay/row_checks.h"
#include "core/base/schema.h"
#include "core/lists/tax_base_import.h"
#include "store/table.h"
#include "../tests/core/pay_month_fixture.h"
#include "../tests/core/register_fixture.h"
#include "../tests/core/table_fixture.h"
#include "bench_support.h"

namespace {

namespace fs = std::filesystem;
using pay_month_fixture::Master;
using table_fixture::Fill;

std::string Sicil(int i) { return std::to_string(10000 + i); }

const fs::path& Folder() {
  static const fs::path folder = bench_support::FreshFolder("loads");
  return folder;
}

core::Record Lecturer(int i) {
  core::Record row = bench_support::SyntheticLecturer(i);
  row.Set("Matrahi", "0.00");
  row.Set("Kontrol", ">");
  // Every thirtieth lecturer has a cell the clerk must mend.
  if (i % 30 == 29) row.Set("T03", "12");
  return row;
}

// "ilkyükler" of n lecturers and the register, made once per size.
std::string LoadsFile(int n) {
  static std::map<int, std::string> made;
  if (auto it = made.find(n); it != made.end()) return it->second;
  std::vector<core::Record> loads, lecturers;
  for (int i = 0; i < n; ++i) {
    loads.push_back(Lecturer(i));
    // Every fiftieth lecturer has left the register.
    if (i % 50 != 49) lecturers.push_back(register_fixture::RegisterOf(loads.back()));
  }
  const std::string path = (Folder() / ("ilkyukler-" + std::to_string(n) + ".mdb")).string();
  Fill(path, core::IlkyuklerTableDef(), loads);
  Fill((Folder() / ("hocalar-" + std::to_string(n) + ".mdb")).string(), core::HocalarTableDef(), lecturers);
  return made[n] = path;
}

// "GiTRB.mdb" of n records of 2,000 lecturers, made once per size.
std::string DayRecordFile(int n) {
  static std::map<int, std::string> made;
  if (auto it = made.find(n); it != made.end()) return it->second;
  static const char* const kKinds[] = {"Görevli", "İzinli", "Telafi", "Raporlu", "Başka"};
  std::vector<core::Record> records;
  for (int i = 0; i < n; ++i) {
    // Lecturer, month and day vary so that no two records are the same up to
    // 600,000 records: a repeat is an error the clerk would have mended.
    const core::Record lecturer = Lecturer(i % 2000);
    const int month = 1 + (i / 2000) % 12;
    const int day = 1 + (i / 24000) % 25;
    const char* kind = kKinds[i % 5];
    const bool makeUp = i % 5 == 2;
    core::Record r{{"Sirano", std::to_string(i + 1)},
                   {"Sicilno", lecturer.Get("Sicilno")},
                   {"Unvani", lecturer.Get("Unvani")},
                   {"Adi", lecturer.Get("Adi")},
                   {"Soyadi", lecturer.Get("Soyadi")},
                   {"NeredenGeliyor", lecturer.Get("NeredenGeliyor")},
                   {"GiTRB", kind},
                   {"OgretimTuru", makeUp ? "NÖ" : "NÖ/İÖ/YO"},
                   {"Yil", i % 7 ? "2024" : "2023"},
                   {"Ay", core::DayRecordMonthText(month)},
                   {"BasladigiGun", std::to_string(day)},
                   {"BittigiGun", std::to_string(makeUp ? day : day + i % 3)},
                   {"TeorikZamsiz", makeUp ? "2" : "0"},
                   {"TeorikZamli", "0"},
                   {"DigerZamsiz", "0"},
                   {"DigerZamli", "0"},
                   {"Kontrol", ">"}};
    records.push_back(r);
  }
  const std::string path = (Folder() / ("gitrb-" + std::to_string(n) + ".mdb")).string();
  Fill(path, core::GiTRBTableDef(), records);
  return made[n] = path;
}

// A fresh copy of a file for one timed run, made while the clock stands.
std::string Fresh(benchmark::State& state, const std::string& original) {
  state.PauseTiming();
  const std::string copy = bench_support::FreshCopy(original, original + ".run");
  state.ResumeTiming();
  return copy;
}

void ReportCounters(benchmark::State& state, int rows, const char* what) {
  state.counters[what] = rows;
  state.counters["time_per_row"] =
      benchmark::Counter(rows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_kib"] = static_cast<double>(usage.ru_maxrss);
}

// The peers' bare pass: every row of the table rewritten by one field, in one
// transaction, with nothing judged.
template <class Rewrite>
void StorePass(store::Table& table, Rewrite&& rewrite) {
  store::Transaction transaction(*table.GetDatabase());
  for (table.First(); !table.Eof(); table.Next()) {
    table.Edit();
    rewrite(table);
    table.Post();
  }
  transaction.Commit();
}

core::MonthCalendar April2024() { return core::ComputeAccrualMonth(pay_month_fixture::April2024MasterData()).calendar; }

// The check the initial-loads window runs at show, on its button and at close.
void BM_InitialLoadCheck(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string original = LoadsFile(n);
  int errors = 0;
  for (auto _ : state) {
    const std::string path = Fresh(state, original);
    auto loads = table_fixture::OpenTable(path, core::kInitialLoadTable, "Sirano");
    auto lecturers = table_fixture::OpenTable((Folder() / ("hocalar-" + std::to_string(n) + ".mdb")).string(),
                                              core::kLecturerTable, "Sicilno");
    core::InitialLoadChecks checks(Master(), core::RegisterLookupOf(*lecturers));
    errors = checks.CheckAllRows(*loads, true).errors;
  }
  ReportCounters(state, n, "lecturers");
  state.counters["errors"] = errors;
}
BENCHMARK(BM_InitialLoadCheck)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: the same rows read and their verdict written back.
void BM_InitialLoadStorePeer(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string original = LoadsFile(n);
  for (auto _ : state) {
    const std::string path = Fresh(state, original);
    auto loads = table_fixture::OpenTable(path, core::kInitialLoadTable, "Sirano");
    StorePass(*loads, [](store::Table& t) {
      core::Record row;
      for (const auto& field : core::InitialLoadCheckFields()) row.Set(field, t.Text(field));
      t.SetText("Kontrol", row.Get("Kontrol") + "!");
    });
  }
  ReportCounters(state, n, "lecturers");
}
BENCHMARK(BM_InitialLoadStorePeer)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The check the duty/leave window runs at show, on its button, before
// printing and at close.
void BM_DayRecordCheck(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string original = DayRecordFile(n);
  LoadsFile(2000);
  int errors = 0;
  for (auto _ : state) {
    const std::string path = Fresh(state, original);
    auto records = table_fixture::OpenTable(path, core::kDayRecordTable, "Sirano");
    auto lecturers =
        table_fixture::OpenTable((Folder() / "hocalar-2000.mdb").string(), core::kLecturerTable, "Sicilno");
    core::DayRecordChecks checks("2023-2024", April2024(), core::RegisterLookupOf(*lecturers));
    errors = checks.CheckAllRows(*records).errors;
  }
  ReportCounters(state, n, "records");
  state.counters["errors"] = errors;
}
BENCHMARK(BM_DayRecordCheck)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DayRecordStorePeer(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string original = DayRecordFile(n);
  for (auto _ : state) {
    const std::string path = Fresh(state, original);
    auto records = table_fixture::OpenTable(path, core::kDayRecordTable, "Sirano");
    StorePass(*records, [](store::Table& t) {
      const core::Record row = core::Record::FromTable(t);
      t.SetText("Kontrol", row.Get("Kontrol") + "!");
    });
  }
  ReportCounters(state, n, "records");
}
BENCHMARK(BM_DayRecordStorePeer)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The rectorate's file of one line per lecturer, read whole, judged, and the
// bases written into the list.
std::string RectorateFile(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += Sicil(i) + "      " + std::to_string(1000 + i * 37) + ".755\r\n";
  return text;
}

void BM_TaxBaseImport(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string original = LoadsFile(n);
  const std::string file = RectorateFile(n);
  int count = 0;
  for (auto _ : state) {
    const std::string path = Fresh(state, original);
    auto loads = table_fixture::OpenTable(path, core::kInitialLoadTable, "Sirano");
    std::istringstream in(file);
    const core::TaxBaseRead read = core::ReadTaxBases(in);
    count = core::WriteTaxBases(*loads, read.bases);
  }
  ReportCounters(state, n, "lines");
  state.counters["read"] = count;
}
BENCHMARK(BM_TaxBaseImport)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TaxBaseStorePeer(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string original = LoadsFile(n);
  for (auto _ : state) {
    const std::string path = Fresh(state, original);
    auto loads = table_fixture::OpenTable(path, core::kInitialLoadTable, "Sirano");
    StorePass(*loads, [](store::Table& t) { t.SetText("Matrahi", t.Text("Matrahi") == "1.00" ? "2.00" : "1.00"); });
  }
  ReportCounters(state, n, "lines");
}
BENCHMARK(BM_TaxBaseStorePeer)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench_support::Ratio> ratios;
  const auto add = [&ratios](const char* label, const char* ours, const char* peer, int size) {
    const std::string arg = "/" + std::to_string(size);
    ratios.push_back({std::string(label) + ", " + std::to_string(size), ours + arg, peer + arg});
  };
  for (const int size : {2000, 20000}) {
    add("initial-load check / store pass", "BM_InitialLoadCheck", "BM_InitialLoadStorePeer", size);
  }
  for (const int size : {10000, 100000}) {
    add("day-record check / store pass", "BM_DayRecordCheck", "BM_DayRecordStorePeer", size);
  }
  for (const int size : {2000, 20000}) {
    add("tax-base import / store pass", "BM_TaxBaseImport", "BM_TaxBaseStorePeer", size);
  }
  return bench_support::RunBenchmarks(argc, argv, Folder, ratios);
}
