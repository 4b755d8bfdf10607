/*
 * Keeps an armed lock from ending quietly with the process, by ignoring termination signals,
 * running a watchdog child and installing crash handlers. Signals have their own pair of calls,
 * while start and stop handle the child and the crash handlers together. Each part records what it
 * holds, so repeated calls are harmless and the destructor can undo whatever is left.
 */
#include "agent/safety/lock/ProcessLockFailsafe.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "agent/safety/AgentLockCrashSpawn.h"

namespace vorlix {

const int ProcessLockFailsafe::terminationSignals[6] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGTSTP, SIGUSR1};

ProcessLockFailsafe::ProcessLockFailsafe(std::optional<std::string> executable) : executable_(std::move(executable)) {}

ProcessLockFailsafe::~ProcessLockFailsafe() {
  restoreTerminationSignals();
  stop();
}

void ProcessLockFailsafe::ignoreTerminationSignals() {
  // A second pass would record the ignoring handlers as the previous ones.
  if (!previous_signal_handlers_.empty()) return;
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (const int signal : terminationSignals) {
    struct sigaction previous = {};
    if (::sigaction(signal, &ignore, &previous) != 0 || previous.sa_handler == SIG_IGN) {
      previous = {};
      previous.sa_handler = SIG_DFL;
    }
    previous_signal_handlers_.emplace(signal, previous);
  }
}

void ProcessLockFailsafe::restoreTerminationSignals() {
  for (const auto& [signal, previous] : previous_signal_handlers_) ::sigaction(signal, &previous, nullptr);
  previous_signal_handlers_.clear();
}

std::optional<pid_t> ProcessLockFailsafe::start() {
  if (watchdog_) return watchdog_->pid;
  const std::string executable = resolvedExecutable();
  watchdog_ = AgentLockFailsafeWatchdog::spawn(executable);
  AgentLockCrashSpawn::setWatchdogRunning(watchdog_.has_value());
  // The arguments come before the handlers, which may run as soon as they are installed.
  AgentLockCrashSpawn::prepareCrashSpawn(executable);
  AgentLockCrashSpawn::installCrashSignalHandlers();
  crash_handlers_ = true;
  if (!watchdog_) return std::nullopt;
  return watchdog_->pid;
}

void ProcessLockFailsafe::stop() {
  if (crash_handlers_) {
    // The reverse order of start: no handler may outlive the arguments it uses.
    AgentLockCrashSpawn::restoreCrashSignalDefaults();
    AgentLockCrashSpawn::releaseCrashSpawnArguments();
    crash_handlers_ = false;
  }
  AgentLockCrashSpawn::setWatchdogRunning(false);
  // The handle is emptied first, so a later stop tells no child twice.
  if (watchdog_) AgentLockFailsafeWatchdog::disarm(*std::exchange(watchdog_, std::nullopt));
}

bool ProcessLockFailsafe::holdsAnything() const {
  return watchdog_.has_value() || crash_handlers_ || !previous_signal_handlers_.empty();
}

std::string ProcessLockFailsafe::resolvedExecutable() const {
  if (executable_) return *executable_;
  std::error_code error;
  const std::filesystem::path own = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : own.string();
}

}  // namespace vorlix
