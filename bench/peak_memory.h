// Peak resident memory of one way of making a report, measured in a fresh process of the bench
// program itself: the child (started with "--peak-child=<way>") does the work, prints its own
// high-water mark in kB and ends. A spawned child's resource usage would count the parent's.
#pragma once

#include <unistd.h>

#include <cstdio>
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

}  // namespace peak_memory
