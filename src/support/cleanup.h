// Long-lived objects of the library are freed at shutdown in reverse order of registration.
#pragma once

#include <functional>

namespace support {

// Appends a release action; FreeRegisteredGlobals runs them from the last to the first.
void RegisterCleanup(std::function<void()> release);

// Stores object into global and frees it (clearing the global) at shutdown.
template <class T>
void RegisterGlobalForCleanup(T*& global, T* object) {
  global = object;
  RegisterCleanup([&global] {
    delete global;
    global = nullptr;
  });
}

// Runs every registered release action once, newest first, and empties the list.
void FreeRegisteredGlobals();

}  // namespace support
