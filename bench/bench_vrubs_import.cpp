// The two imports of a faculty-sized export: 10,000 lines of 2,000 lecturers
// (five course lines each), into registers of 2,000, 8,000 and 32,000
// lecturers. The figure per line should stay flat as the register grows: a
// staff number is looked up in a map, never by walking the register. The
// peer is the store alone appending the 1,000 rows the import makes in one
// transaction, the file work no import can avoid.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/record.h"
#include "core/base/schema.h"
#include "core/base/text_grid.h"
#include "core/lists/vrubs_import.h"
#include "core/pay_month_fixture.h"
#include "store/table.h"
#include "../tests/core/table_fixture.h"
#include "bench_support.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLecturers = 2000;
constexpr int kLines = 10000;

std::string Staff(int i) { return std::to_string(10000 + i); }

core::TextGrid Export() {
  static const char* const kCodes[] = {"NÖ_T", "NÖ_TM", "NÖ_P", "NÖ_PM", "İÖ_T"};
  std::vector<core::TextGrid::Cell> cells;
  const char* header[] = {"Sicil No", "Ünvan", "Ad", "Soyad", "TCNO", "Kısa Veri T.", "Veri Tipi Mal.",
                          "Pztesi", "Salı", "Çarş", "Perş", "Cuma", "Ctesi", "Pazar"};
  for (int c = 0; c < 14; ++c) cells.push_back({0, c, header[c]});
  for (int i = 0; i < kLines; ++i) {
    const int lecturer = i / 5;
    const int r = i + 1;
    const std::string line[] = {Staff(lecturer), "Prof.Dr.", "AD" + std::to_string(lecturer),
                                "SOYAD" + std::to_string(lecturer), bench_support::SyntheticIdentity(lecturer),
                                kCodes[i % 5], "Ders"};
    for (int c = 0; c < 7; ++c) cells.push_back({r, c, line[c]});
    for (int d = 0; d < 7; ++d) cells.push_back({r, 7 + d, std::to_string((i + d) % 2)});
  }
  return core::TextGrid(std::move(cells));
}

const core::TextGrid& Grid() {
  static const core::TextGrid grid = Export();
  return grid;
}

const fs::path& Folder() {
  static const fs::path folder = bench_support::FreshFolder("vrubs");
  return folder;
}

// A register of the given size, made once: the even lecturers of the export
// (every tenth with another surname, to be reported) and filler lecturers up
// to the size, so that every size meets the same work.
std::string RegisterTemplate(int size) {
  const fs::path path = Folder() / ("hocalar-" + std::to_string(size) + ".mdb");
  if (!fs::exists(path)) {
    std::vector<core::Record> rows;
    auto lecturer = [](const std::string& staff, int j, const std::string& surname) {
      return core::Record{{"Sicilno", staff},
                          {"Unvani", "Prof.Dr."},
                          {"Adi", "AD" + std::to_string(j)},
                          {"Soyadi", surname},
                          {"VergiKimlikNo", bench_support::SyntheticIdentity(j)},
                          {"Banno", "TR340001000000000001234567"},
                          {"Neredengeliyor", "Fi"},
                          {"Kontrol", ">"}};
    };
    for (int j = 0; j < kLecturers; j += 2) {
      rows.push_back(lecturer(Staff(j), j, j % 10 == 0 ? "BAŞKA" : "SOYAD" + std::to_string(j)));
    }
    for (int k = 0; static_cast<int>(rows.size()) < size; ++k) {
      rows.push_back(lecturer(std::to_string(20000 + k), k, "DOLGU" + std::to_string(k)));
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

// A copy on the disk before the clock runs: the import's commit must not pay
// for writing the copy.
std::string FreshCopy(const std::string& from, const std::string& name) {
  const fs::path to = Folder() / name;
  fs::remove(to);
  fs::copy_file(from, to);
  const int fd = ::open(to.c_str(), O_RDONLY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  return to.string();
}

void PerLine(benchmark::State& state) {
  state.counters["us_per_line"] = benchmark::Counter(static_cast<double>(kLines) / 1e6,
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void BM_ImportLecturers(benchmark::State& state) {
  const std::string source = RegisterTemplate(static_cast<int>(state.range(0)));
  int added = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto hocalar = table_fixture::OpenTable(FreshCopy(source, "hocalar.mdb"), "Hocalar", "Soyadi");
    state.ResumeTiming();
    core::LecturerImportResult result = core::ImportLecturers(Grid(), *hocalar);
    if (!result.failure.empty()) state.SkipWithError(result.failure.c_str());
    added = result.added;
    state.PauseTiming();
    hocalar.reset();
    state.ResumeTiming();
  }
  state.counters["added"] = added;
  PerLine(state);
}
BENCHMARK(BM_ImportLecturers)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImportInitialLoads(benchmark::State& state) {
  const std::string source = RegisterTemplate(static_cast<int>(state.range(0)));
  const std::string emptyLoads = EmptyLoadsTemplate();
  auto hocalar = table_fixture::OpenTable(source, "Hocalar", "Soyadi");
  int count = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto loads = table_fixture::OpenTable(FreshCopy(emptyLoads, "Ekim.mdb"), "ilkyükler");
    state.ResumeTiming();
    core::InitialLoadImportResult result = core::ImportInitialLoads(Grid(), *loads, *hocalar, pay_month_fixture::Master());
    if (!result.failure.empty()) state.SkipWithError(result.failure.c_str());
    count = result.count;
    state.PauseTiming();
    loads.reset();
    state.ResumeTiming();
  }
  state.counters["rows"] = count;
  PerLine(state);
}
BENCHMARK(BM_ImportInitialLoads)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The store alone: 1,000 rows (as many as the import makes) of the identity fields and weekly cells
// appended in one transaction, the work every import of this export must do.
void BM_StoreAppendPeer(benchmark::State& state) {
  const std::string emptyLoads = EmptyLoadsTemplate();
  for (auto _ : state) {
    state.PauseTiming();
    auto loads = table_fixture::OpenTable(FreshCopy(emptyLoads, "Ekim.mdb"), "ilkyükler");
    state.ResumeTiming();
    {
      store::Transaction transaction(*loads->GetDatabase());
      for (int i = 0; i < kLecturers; i += 2) {
        loads->Append();
        loads->SetFloat("Sirano", i + 1);
        loads->SetText("Sicilno", Staff(i));
        for (const char* f : {"Adi", "Soyadi", "Unvani", "VergiKimlikNo", "Banno", "Bankano",
                              "NeredenGeliyor", "iseBaslamaTarihi", "Matrahi", "Kontrol", "T01", "T02", "D01", "D02"}) {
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
BENCHMARK(BM_StoreAppendPeer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks(argc, argv, Folder); }
