/*
 * Starts a shell command in a process group of its own and ends it by killing the whole group. A
 * positive `pid_` means a child not yet reaped; both `stop` and `waitForEnd` reset it, so a pid
 * the system may reuse is never signalled.
 */
#include "base/testing/StartedProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace vorlix::testing {

StartedProcess::StartedProcess(const std::string& command) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Zero makes the child's pid its group id, which lets `stop` signal `-pid_`.
  posix_spawnattr_setpgroup(&attributes, 0);
  const char* const arguments[] = {"sh", "-c", command.c_str(), nullptr};
  if (::posix_spawn(&pid_, "/bin/sh", nullptr, &attributes, const_cast<char**>(arguments), environ) != 0) pid_ = -1;
  posix_spawnattr_destroy(&attributes);
}

StartedProcess::~StartedProcess() { stop(); }

void StartedProcess::stop() {
  if (pid_ <= 0) return;
  ::kill(-pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

// Returns the raw wait status, to be read with `WIFEXITED` and the like, or 0 when there is no
// child to wait for.
int StartedProcess::waitForEnd() {
  int status = 0;
  if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_) pid_ = -1;
  return status;
}

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace vorlix::testing
