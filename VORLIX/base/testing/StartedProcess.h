#pragma once

// A shell command started for a test in a process group of its own, killed
// with the whole group and reaped when the test is done with it.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>

namespace vorlix::testing {

class StartedProcess {
 public:
  explicit StartedProcess(const std::string& command);
  ~StartedProcess();
  StartedProcess(const StartedProcess&) = delete;
  StartedProcess& operator=(const StartedProcess&) = delete;

  // The shell's pid; -1 when it could not be started.
  pid_t pid() const { return pid_; }
  // Kills the group now and waits for the shell.
  void stop();
  // Waits for the shell to end by itself; its wait status.
  int waitForEnd();

 private:
  pid_t pid_ = -1;
};

// Waits until `done` holds, checking every few milliseconds; false when it
// did not within `timeout`.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace vorlix::testing
