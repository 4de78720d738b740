// What the bench programs share: a fresh temporary folder for the files a
// bench makes, and the main that runs the benchmarks and removes the folder.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace bench_support {

// "borvek-bench-<name>-<pid>" in the temporary folder, emptied and made anew.
inline std::filesystem::path FreshFolder(const std::string& name) {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("borvek-bench-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// Runs the benchmarks the command line names. The bench's folder, with what
// its maker writes into it, is made before anything is timed, and removed at
// the end.
inline int RunBenchmarks(int argc, char** argv, const std::filesystem::path& (*folder)()) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const std::filesystem::path made = folder();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(made, ec);
  return 0;
}

}  // namespace bench_support
