// Peak resident memory of one way of making a report, measured in a fresh process of the bench
// program itself: the child (started with "--peak-child=<way>") does the work, prints its own
// high-water mark in kB and ends. A spawned child's resource usage would count the parent's.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace peak_memory {

// This process's peak resident memory in kB, -1 when it cannot be read.
inline long HighWaterKilobytes() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, status)) {
    if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
  }
  std::fclose(status);
  return kb;
}

// The peak (MB) a child of this program reports for "--peak-child=<which>"; -1 on failure.
inline double ChildPeakMegabytes(const char* which) {
  std::string self(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
  if (n <= 0) return -1;
  self.resize(static_cast<size_t>(n));
  const std::string command = "'" + self + "' --peak-child=" + which;
  FILE* child = ::popen(command.c_str(), "r");
  if (!child) return -1;
  double kilobytes = -1;
  if (std::fscanf(child, "%lf", &kilobytes) != 1) kilobytes = -1;
  ::pclose(child);
  return kilobytes / 1024.0;
}

// The way this run was started to measure ("--peak-child=<way>"), empty when
// it is the bench itself.
inline std::string ChildWay(int argc, char** argv) {
  static constexpr char kOption[] = "--peak-child=";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kOption, sizeof kOption - 1) == 0) return argv[i] + sizeof kOption - 1;
  }
  return {};
}

// The benchmark that measures our way and the peer's, each in a child of its
// own, and states their peaks (MB) as the counters named.
inline void MeasureBoth(benchmark::State& state, const char* ours, const char* oursCounter, const char* peer,
                        const char* peerCounter) {
  double oursPeak = 0, peerPeak = 0;
  for (auto _ : state) {
    oursPeak = ChildPeakMegabytes(ours);
    peerPeak = ChildPeakMegabytes(peer);
  }
  state.counters[oursCounter] = oursPeak;
  state.counters[peerCounter] = peerPeak;
}

}  // namespace peak_memory
