// What the bench programs share: a fresh temporary folder for the files a
// bench makes, and the main that runs the benchmarks and removes the folder.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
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

// Runs the benchmarks the command line names. The bench's folder, with what
// its maker writes into it, is made before anything is timed, and removed at
// the end.
inline int RunBenchmarks(int argc, char** argv, const std::filesystem::path& (*folder)()) {
  if (!InitializeBenchmarks(argc, argv)) return 1;
  const std::filesystem::path made = folder();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(made, ec);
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
