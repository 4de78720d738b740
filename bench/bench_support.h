// What the bench programs share: a fresh temporary folder for the files a
// bench makes, and the main that runs the benchmarks and removes the folder.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/base/check_digits.h"
#include "core/base/record.h"

namespace bench_support {

// "borvek-bench-<name>-<pid>" in the temporary folder, emptied and made anew.
inline std::filesystem::path FreshFolder(const std::string& name) {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("borvek-bench-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// A copy of a file for one timed run, written through to the disk before the
// clock runs: the run's first commit must not pay for writing the copy. The
// old copy goes first, so no connection to it is taken for the new one.
inline std::string FreshCopy(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::remove(to);
  std::filesystem::copy_file(from, to);
  const int fd = ::open(to.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  return to.string();
}

// Reads the command line as every bench does: five repetitions unless it asks
// for another number, so that each run prints every repetition and their
// aggregates (the median is the figure to quote), and a flag no bench knows
// is refused (false, with the message printed) rather than ignored.
inline bool InitializeBenchmarks(int& argc, char**& argv) {
  static std::vector<char*> args;
  static char repetitions[] = "--benchmark_repetitions=5";
  args.assign(argv, argv + argc);
  bool named = false;
  for (int i = 1; i < argc; ++i) named = named || std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
  if (!named) args.insert(args.begin() + 1, repetitions);
  argc = static_cast<int>(args.size());
  args.push_back(nullptr);
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  return !benchmark::ReportUnrecognizedArguments(argc, argv);
}

// The median of the figures; 0 for none.
inline double Median(std::vector<double> figures) {
  if (figures.empty()) return 0;
  std::sort(figures.begin(), figures.end());
  const std::size_t middle = figures.size() / 2;
  return figures.size() % 2 ? figures[middle] : (figures[middle - 1] + figures[middle]) / 2;
}

// A benchmark's figure against its peer's: the ratio of their medians, printed
// after the run. Each names a benchmark as the output does without its
// repetitions and time type: "BM_MonthBuild", "BM_ImportLecturers/2000".
struct Ratio {
  std::string label;
  std::string ours;
  std::string peer;
};

// The reporter the command line chose, which also keeps the time of every
// repetition (the manual time, where a bench sets one) by benchmark.
class KeepingReporter : public benchmark::BenchmarkReporter {
 public:
  explicit KeepingReporter(benchmark::BenchmarkReporter* shown) : shown_(shown) {}

  bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }
  void ReportRuns(const std::vector<Run>& runs) override {
    shown_->ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      milliseconds_[name].push_back(run.GetAdjustedRealTime() * MillisecondsPer(run.time_unit));
    }
  }
  void Finalize() override { shown_->Finalize(); }

  // The median of a benchmark's repetitions in ms, none when it did not run.
  std::optional<double> Median(const std::string& name) const {
    const auto it = milliseconds_.find(name);
    if (it == milliseconds_.end() || it->second.empty()) return std::nullopt;
    return bench_support::Median(it->second);
  }

 private:
  static double MillisecondsPer(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond: return 1e-6;
      case benchmark::kMicrosecond: return 1e-3;
      case benchmark::kMillisecond: return 1;
      case benchmark::kSecond: return 1e3;
    }
    return 1;
  }

  benchmark::BenchmarkReporter* shown_;
  std::map<std::string, std::vector<double>> milliseconds_;
};

inline void PrintRatios(const KeepingReporter& kept, const std::vector<Ratio>& ratios) {
  bool headed = false;
  for (const Ratio& ratio : ratios) {
    const std::optional<double> ours = kept.Median(ratio.ours);
    const std::optional<double> peer = kept.Median(ratio.peer);
    if (!ours || !peer || *peer <= 0) continue;
    if (!headed) std::printf("\nRatios of the medians:\n");
    headed = true;
    std::printf("  %-60s %7.2f  (%.2f ms / %.2f ms)\n", ratio.label.c_str(), *ours / *peer, *ours, *peer);
  }
}

// Runs the benchmarks the command line named (once InitializeBenchmarks read
// it) and prints the ratios of those that ran.
inline void RunWithRatios(const std::vector<Ratio>& ratios) {
  KeepingReporter reporter(benchmark::CreateDefaultDisplayReporter());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  PrintRatios(reporter, ratios);
}

// Reads the command line, runs and prints the ratios. The bench's folder
// (when it has one), with what its maker writes into it, is made before
// anything is timed, and removed at the end.
inline int RunBenchmarks(int argc, char** argv, const std::filesystem::path& (*folder)(),
                         const std::vector<Ratio>& ratios = {}) {
  if (!InitializeBenchmarks(argc, argv)) return 1;
  const std::filesystem::path made = folder ? folder() : std::filesystem::path();
  RunWithRatios(ratios);
  std::error_code ec;
  if (!made.empty()) std::filesystem::remove_all(made, ec);
  return 0;
}

// Identity number i of a large faculty: nine digits made from i, and the two
// check digits the state's rule gives them.
inline std::string SyntheticIdentity(long long i) {
  const std::string nine = std::to_string(100000000LL + i % 900000000LL);
  return nine + core::IdentityCheckDigits(nine);
}

// A Turkish IBAN of the account part (bank, reserve digit, account), with the
// check digits the bank's rule gives it.
inline std::string SyntheticIban(const std::string& accountPart) {
  return "TR" + core::IbanCheckDigits("TR", accountPart) + accountPart;
}

// Lecturer i of a large faculty as the initial loads hold him: identity, bank
// and origin varied from one to the next, a weekly load of theory on four or
// five days and one hour of other teaching on Thursday.
inline core::Record SyntheticLecturer(int i) {
  static const char* const kWeekly[] = {"2+1", "3", "", "4+2", "1+1", "1", ""};
  static const char* const kTitles[] = {"Prof.Dr.", "Doç.Dr.", "Dr.Öğr.Üy.", "Öğr.Gör.", "Okutman"};
  static const char* const kOrigins[] = {"Fi", "ÜdF", "ŞidÜ", "ŞddÜ", "D"};
  const std::string account = std::to_string(1000000 + i % 9000000);
  core::Record row{{"Sicilno", std::to_string(10000 + i)},
                   {"Sirano", std::to_string(i + 1)},
                   {"Adi", "AD" + std::to_string(i % 97)},
                   {"Soyadi", "SOYAD"},
                   {"Unvani", kTitles[i % 5]},
                   {"VergiKimlikNo", SyntheticIdentity(i * 7)},
                   {"Banno", SyntheticIban("00010000000" + std::string("1234") + account)},
                   {"Bankano", "1234-" + account},
                   {"NeredenGeliyor", kOrigins[i % 5]},
                   {"iseBaslamaTarihi", i % 3 ? "01.09.2010" : ""}};
  for (int k = 1; k <= 7; ++k) {
    row.Set("T0" + std::to_string(k), kWeekly[(k + i) % 7]);
    row.Set("D0" + std::to_string(k), k == 4 ? "1" : "");
  }
  return row;
}

}  // namespace bench_support
