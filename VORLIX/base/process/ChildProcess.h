#pragma once

// The platform's process object: a program with its arguments, folder,
// environment and standard streams, launched once with posix_spawn as the
// leader of a new process group, with default signal dispositions, an empty
// signal mask and no descriptor of ours beyond the three streams. The
// "ProcessRunner.wait" thread reaps it through its pidfd and then runs its
// termination handlers; until then it counts as running.

#include <sys/types.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/AppError.h"
#include "base/FileDescriptor.h"

namespace vorlix {

class ChildProcess {
 public:
  enum class TerminationReason { exit, uncaughtSignal };

  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Set before the launch.
  std::string executable;
  // After the program's name, which is the executable.
  std::vector<std::string> arguments;
  std::optional<std::string> workingDirectory;
  // "NAME=value" entries; nothing inherits ours.
  std::optional<std::vector<std::string>> environment;

  // Gives the child `fd` as its standard stream `index` (0 to 2), closed
  // here once the launch is over; a stream left alone is inherited.
  void setStandardStream(int index, FileDescriptor fd);
  // Standard error goes where standard output goes.
  void mergeStandardError() { merge_standard_error_ = true; }
  // Called once on the wait thread after the child was reaped, in the order
  // they were added; added before the launch.
  void onTermination(std::function<void(ChildProcess&)> handler);

  // The errno of a failed posix_spawn, as a "POSIX" error.
  static Expected<void> launch(const std::shared_ptr<ChildProcess>& process);

  pid_t pid() const { return pid_; }
  // Its process group right after the launch (-1 when unknown).
  pid_t launchedGroup() const { return launched_group_; }
  bool isRunning() const { return state_.load(std::memory_order_acquire) == State::running; }
  // Once it no longer runs: the exit status, or the number of the signal
  // that ended it.
  int terminationStatus() const { return status_; }
  TerminationReason terminationReason() const { return reason_; }
  // Through the pidfd, so never to a process that reused the pid; false
  // once the child was reaped.
  bool sendSignal(int signal) const;

 private:
  enum class State { configured, running, terminated };

  // On the wait thread, from the pidfd's handler `watch`.
  void reap(std::uint64_t watch);

  std::array<FileDescriptor, 3> streams_;
  bool merge_standard_error_ = false;
  std::vector<std::function<void(ChildProcess&)>> termination_handlers_;
  pid_t pid_ = -1;
  pid_t launched_group_ = -1;
  FileDescriptor pidfd_;
  std::atomic<State> state_{State::configured};
  // Written before the state turns terminated.
  int status_ = 0;
  TerminationReason reason_ = TerminationReason::exit;
};

// A platform error for an errno value.
AppError posixError(int error);

}  // namespace vorlix
