// The lecturer register page as the clerk opens it, on a faculty-sized
// register of 2,000 lecturers: "hocalar.mdb" opened in surname order, the row
// count read, every row checked by "Denetle" and the searched surname
// located. The register was checked once before the clock runs, so every
// timed run finds the verdicts written. The peer is a bare SQLite read of the
// same rows in the same order through one prepared statement, so the figure
// shows what the register's checks and cursor cost above reading the file.
//
// "Denetle" on registers of 2,000 and 20,000 lecturers who all fail their
// check (a register just read from the information system and not yet
// completed): every row gives a line of the check list. Its first check
// writes every verdict, on a fresh copy each time (made before the clock
// runs), beside SQLite alone reading every row and writing the same verdict
// texts in one transaction; a repeat finds them written, beside the bare
// read. The time per lecturer must not grow with the number of lines.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/tables/lecturer_register.h"
#include "core/base/record.h"
#include "core/base/schema.h"
#include "store/table.h"
#include "../tests/core/table_fixture.h"
#include "bare_sqlite.h"
#include "bench_support.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLecturers = 2000;
constexpr std::chrono::year_month_day kToday{std::chrono::year{2016}, std::chrono::month{6}, std::chrono::day{15}};

constexpr int kFaultySizes[] = {2000, 20000};

std::string FaultyFile(int size) { return "hocalar-" + std::to_string(size) + ".mdb"; }

const fs::path& Folder() {
  static const fs::path folder = [] {
    fs::path f = bench_support::FreshFolder("register");
    static const char* const kTitles[] = {"Prof.Dr.", "Doç.Dr.", "Dr.Öğr.Üy.", "Öğr.Gör.", "Okutman"};
    static const char* const kOrigins[] = {"Fi", "ÜdF", "ŞidÜ", "ŞddÜ", "D"};
    static const char* const kSurnames[] = {"ÖZTÜRK", "YILMAZ", "KAYA", "DEMİR", "ŞAHİN", "ÇELİK", "AYDIN", "ARSLAN"};
    std::vector<core::Record> rows;
    for (int i = 0; i < kLecturers; ++i) {
      const std::string account = std::to_string(1000000 + i);
      core::Record row{{"Sicilno", std::to_string(10000 + i)},
                       {"Soyadi", std::string(kSurnames[i % 8]) + std::to_string(i % 97)},
                       {"VergiKimlikNo", bench_support::SyntheticIdentity(i * 7)},
                       {"Adi", "AD" + std::to_string(i % 89)},
                       {"Unvani", kTitles[i % 5]},
                       {"Banno", bench_support::SyntheticIban("0001000000012" + std::string("34") + account)},
                       {"Bankano", "1234-" + account},
                       {"Neredengeliyor", kOrigins[i % 5]},
                       {"iseBaslamaTarihi", i % 3 ? "01.09.2010" : ""},
                       {"Kontrol", ">"}};
      // Every twentieth lecturer has a start date in the future.
      if (i % 20 == 7) row.Set("iseBaslamaTarihi", "01.09.2030");
      rows.push_back(row);
    }
    table_fixture::Fill((f / "hocalar.mdb").string(), core::HocalarTableDef(), rows);
    for (const int size : kFaultySizes) {
      std::vector<core::Record> faulty;
      for (int i = 0; i < size; ++i) {
        faulty.push_back(core::Record{{"Sicilno", std::to_string(10000 + i)},
                                      {"Soyadi", std::string(kSurnames[i % 8]) + std::to_string(i % 97)},
                                      {"Adi", "AD" + std::to_string(i % 89)},
                                      {"Unvani", kTitles[i % 5]},
                                      {"Banno", "TR"},
                                      {"Kontrol", ">"}});
      }
      table_fixture::Fill((f / FaultyFile(size)).string(), core::HocalarTableDef(), faulty);
    }
    return f;
  }();
  return folder;
}

void ReportCounters(benchmark::State& state) {
  state.counters["lecturers"] = kLecturers;
  state.counters["time_per_lecturer"] =
      benchmark::Counter(kLecturers, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Page shown: the table opened in surname order, counted, checked, searched.
void BM_RegisterPageWithCheck(benchmark::State& state) {
  {
    auto hocalar = table_fixture::OpenTable((Folder() / "hocalar.mdb").string(), "Hocalar", "Soyadi");
    core::CheckLecturers(*hocalar, kToday);
  }
  int errors = 0;
  for (auto _ : state) {
    auto hocalar = table_fixture::OpenTable((Folder() / "hocalar.mdb").string(), "Hocalar", "Soyadi");
    benchmark::DoNotOptimize(hocalar->RecordCount());
    const core::LecturerCheckResult result = core::CheckLecturers(*hocalar, kToday);
    errors = result.counts.errors;
    if (result.lines.empty()) core::LocateSurname(*hocalar, "ŞAHİN");
    benchmark::DoNotOptimize(hocalar->Text("Sicilno"));
  }
  ReportCounters(state);
  state.counters["errors"] = errors;
}
BENCHMARK(BM_RegisterPageWithCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: the same rows read in the same order straight from SQLite.
std::vector<std::vector<std::string>> BareSqliteRead(const fs::path& file) {
  return bare_sqlite::ReadRows(file.string(), "SELECT * FROM Hocalar ORDER BY Soyadi");
}

void BM_BareSqliteReadPeer(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BareSqliteRead(Folder() / "hocalar.mdb"));
  ReportCounters(state);
}
BENCHMARK(BM_BareSqliteReadPeer)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReportFaultyCounters(benchmark::State& state) {
  state.counters["lecturers"] = static_cast<double>(state.range(0));
  state.counters["time_per_lecturer"] = benchmark::Counter(
      static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A working copy of a faulty register for one timed run.
std::string FreshFaulty(int size) {
  return bench_support::FreshCopy(Folder() / FaultyFile(size), Folder() / ("run-" + FaultyFile(size)));
}

int CheckFaulty(const std::string& path) {
  auto hocalar = table_fixture::OpenTable(path, "Hocalar", "Soyadi");
  return static_cast<int>(core::CheckLecturers(*hocalar, kToday).lines.size());
}

// The first "Denetle" of an imported register: every verdict written.
void BM_FirstCheckOfImportedRegister(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  int lines = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string path = FreshFaulty(size);
    state.ResumeTiming();
    lines = CheckFaulty(path);
  }
  ReportFaultyCounters(state);
  state.counters["lines"] = lines;
}
BENCHMARK(BM_FirstCheckOfImportedRegister)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The verdict the check writes into every row of a faulty register, read
// from a register it checked.
const std::string& FaultyVerdict() {
  static const std::string verdict = [] {
    const std::string path = FreshFaulty(kFaultySizes[0]);
    CheckFaulty(path);
    const auto rows = bare_sqlite::ReadRows(path, "SELECT Kontrol FROM Hocalar ORDER BY rowid LIMIT 1");
    return rows.empty() ? std::string() : rows.front().front();
  }();
  return verdict;
}

// Its peer: SQLite alone reads every row of a fresh copy and writes a
// verdict of the same text into each, in one transaction.
void BM_BareSqliteFirstCheckPeer(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const std::string& verdict = FaultyVerdict();
  if (verdict.empty() || verdict == ">") state.SkipWithError("the check wrote no verdict to copy");
  for (auto _ : state) {
    state.PauseTiming();
    const std::string path = FreshFaulty(size);
    state.ResumeTiming();
    const std::size_t written = bare_sqlite::RewriteEveryRow(
        path, "Hocalar", {"Kontrol"}, [&verdict](std::size_t, std::vector<std::string>& texts) { texts[0] = verdict; });
    if (written != static_cast<std::size_t>(size)) state.SkipWithError("SQLite could not rewrite the rows");
  }
  ReportFaultyCounters(state);
}
BENCHMARK(BM_BareSqliteFirstCheckPeer)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// "Denetle" again on a register it checked before: nothing left to write.
void BM_CheckAgain(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const std::string path = FreshFaulty(size);
  CheckFaulty(path);
  int lines = 0;
  for (auto _ : state) lines = CheckFaulty(path);
  ReportFaultyCounters(state);
  state.counters["lines"] = lines;
}
BENCHMARK(BM_CheckAgain)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Its peer: the same rows read straight from SQLite.
void BM_BareSqliteReadFaultyPeer(benchmark::State& state) {
  const fs::path file = Folder() / FaultyFile(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(BareSqliteRead(file));
  ReportFaultyCounters(state);
}
BENCHMARK(BM_BareSqliteReadFaultyPeer)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench_support::Ratio> ratios = {
      {"register page with its check / bare read", "BM_RegisterPageWithCheck", "BM_BareSqliteReadPeer"}};
  for (const int size : kFaultySizes) {
    const std::string arg = "/" + std::to_string(size);
    ratios.push_back({"first check, " + std::to_string(size) + " / bare read and write",
                      "BM_FirstCheckOfImportedRegister" + arg, "BM_BareSqliteFirstCheckPeer" + arg});
    ratios.push_back({"check again, " + std::to_string(size) + " / bare read", "BM_CheckAgain" + arg,
                      "BM_BareSqliteReadFaultyPeer" + arg});
  }
  return bench_support::RunBenchmarks(argc, argv, Folder, ratios);
}
