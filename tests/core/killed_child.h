// A step of the program run in a child process of the test, which the step
// itself may end at a chosen moment as "kill -9" would: what the disk holds
// afterwards is what a killed program leaves, and the test, still running,
// looks at it and runs the next start on it.
//
// The child starts with a copy of the test's memory, open database connections
// included, and a connection must never be used on both sides of a fork: the
// test closes its tables before it runs a step, and the step opens its own.
// The child never returns into the test: it ends with _exit, so no destructor
// of the test's (a temporary folder's among them) runs twice.
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

namespace killed_child {

enum class End {
  Killed,    // the step killed itself
  Finished,  // the step ran to its end
  Failed,    // the step raised, or the child could not be made
};

// Ends this process at once, as SIGKILL does: nothing is flushed, closed or
// rolled back.
[[noreturn]] inline void KillThisProcess() {
  ::raise(SIGKILL);
  ::_exit(127);
}

inline End Run(const std::function<void()>& step) {
  const pid_t pid = ::fork();
  if (pid < 0) return End::Failed;
  if (pid == 0) {
    try {
      step();
    } catch (...) {
      ::_exit(2);
    }
    ::_exit(0);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return End::Failed;
  }
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return End::Killed;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? End::Finished : End::Failed;
}

// The pid of a process that has ended and been reaped: the name a killed
// writer leaves on its temporaries.
inline pid_t EndedProcess() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  int status = 0;
  while (pid > 0 && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return pid;
}

}  // namespace killed_child
