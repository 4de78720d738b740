/*
 * Keeps a process-wide list of release callbacks under a mutex; FreeRegisteredGlobals empties it
 * and runs them, newest first.
 */
#include "support/cleanup.h"

#include <mutex>
#include <utility>
#include <vector>

namespace support {
namespace {

std::mutex& CleanupMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<std::function<void()>>& CleanupList() {
  static std::vector<std::function<void()>> list;
  return list;
}

}  // namespace

void RegisterCleanup(std::function<void()> release) {
  std::lock_guard lock(CleanupMutex());
  CleanupList().push_back(std::move(release));
}

void FreeRegisteredGlobals() {
  std::vector<std::function<void()>> list;
  {
    std::lock_guard lock(CleanupMutex());
    list.swap(CleanupList());
  }
  // Callbacks run after the lock is released, so one may register more cleanup without
  // deadlocking; those wait for a later call.
  for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)();
}

}  // namespace support
