// The lecturer register page as the clerk opens it, on a faculty-sized
// register of 2,000 lecturers: "hocalar.mdb" opened in surname order, the row
// count read, every row checked by "Denetle" (its verdict written back in one
// transaction where it changed) and the searched surname located. The peer is
// a bare SQLite read of the same rows in the same order through one prepared
// statement, so the figure shows what the register's checks and cursor cost
// above reading the file at all.
//
// "Denetle" again on registers of 2,000 and 20,000 lecturers who all fail
// their check (a register read from the information system and not yet
// completed): every row gives a line of the check list, and the time per
// lecturer must not grow with the number of lines, beside the same peer.
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/tables/lecturer_register.h"
#include "core/base/record.h"
#include "core/base/schema.h"
#include "store/table.h"
#include "../tests/core/table_fixture.h"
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
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT * FROM Hocalar ORDER BY Soyadi", -1, &statement, nullptr);
  std::vector<std::vector<std::string>> rows;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    std::vector<std::string> row;
    for (int c = 0; c < sqlite3_column_count(statement); ++c) {
      const auto* text = sqlite3_column_text(statement, c);
      row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    rows.push_back(std::move(row));
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

void BM_BareSqliteReadPeer(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BareSqliteRead(Folder() / "hocalar.mdb"));
  ReportCounters(state);
}
BENCHMARK(BM_BareSqliteReadPeer)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReportFaultyCounters(benchmark::State& state) {
  state.counters["lecturers"] = static_cast<double>(state.range(0));
  state.counters["time_per_lecturer"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                           benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
}

// "Denetle" on a register where every lecturer fails: one check-list line each.
void BM_CheckEveryLecturerFaulty(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  int lines = 0;
  for (auto _ : state) {
    auto hocalar = table_fixture::OpenTable((Folder() / FaultyFile(size)).string(), "Hocalar", "Soyadi");
    lines = static_cast<int>(core::CheckLecturers(*hocalar, kToday).lines.size());
  }
  ReportFaultyCounters(state);
  state.counters["lines"] = lines;
}
BENCHMARK(BM_CheckEveryLecturerFaulty)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer of the faulty registers: the same rows read straight from SQLite.
void BM_BareSqliteReadFaultyPeer(benchmark::State& state) {
  const fs::path file = Folder() / FaultyFile(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(BareSqliteRead(file));
  ReportFaultyCounters(state);
}
BENCHMARK(BM_BareSqliteReadFaultyPeer)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks(argc, argv, Folder); }
