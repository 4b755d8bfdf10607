#include "agent/safety/AgentLockCrashSpawn.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <iterator>

#include "agent/safety/AgentLockFailsafeWatchdog.h"

extern char** environ;

namespace vorlix::AgentLockCrashSpawn {
namespace {

constexpr int crash_signals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP};

// Lock-free, so the handler may read them.
std::atomic<bool> watchdog_running{false};
std::atomic<bool> spawn_prepared{false};
static_assert(std::atomic<bool>::is_always_lock_free);

char spawn_path[PATH_MAX];
char spawn_argument[32];
char* spawn_arguments[] = {spawn_path, spawn_argument, nullptr};

// What the crash signals did before, put back at disarming and on a crash, so
// that the crash recorder's own handlers still run.
struct sigaction previous_actions[std::size(crash_signals)];
bool handlers_installed = false;

// Only async-signal-safe calls from here on.
void startLockingChild() {
  const pid_t pid = ::fork();
  if (pid != 0) return;
  const int null = ::open("/dev/null", O_RDWR);
  if (null >= 0) {
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
  }
  ::setsid();
  ::close_range(STDERR_FILENO + 1, ~0U, 0);
  ::execve(spawn_path, spawn_arguments, environ);
  ::_exit(127);
}

void lockFailsafeSignalHandler(int signal) {
  if (!watchdog_running.load() && spawn_prepared.load()) startLockingChild();
  for (std::size_t at = 0; at < std::size(crash_signals); ++at) {
    if (crash_signals[at] == signal) ::sigaction(signal, &previous_actions[at], nullptr);
  }
  ::raise(signal);
}

}  // namespace

void setWatchdogRunning(bool running) { watchdog_running.store(running); }

void prepareCrashSpawn(std::string_view executable) {
  releaseCrashSpawnArguments();
  const std::string_view argument = AgentLockFailsafeWatchdog::childArgument;
  static_assert(sizeof spawn_argument > std::char_traits<char>::length(AgentLockFailsafeWatchdog::childArgument));
  if (executable.empty() || executable.size() >= sizeof spawn_path) return;
  std::memcpy(spawn_path, executable.data(), executable.size());
  spawn_path[executable.size()] = '\0';
  std::memcpy(spawn_argument, argument.data(), argument.size());
  spawn_argument[argument.size()] = '\0';
  spawn_prepared.store(true);
}

void releaseCrashSpawnArguments() {
  spawn_prepared.store(false);
  spawn_path[0] = '\0';
}

void installCrashSignalHandlers() {
  if (handlers_installed) return;
  struct sigaction action = {};
  action.sa_handler = lockFailsafeSignalHandler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (std::size_t at = 0; at < std::size(crash_signals); ++at) {
    ::sigaction(crash_signals[at], &action, &previous_actions[at]);
  }
  handlers_installed = true;
}

void restoreCrashSignalDefaults() {
  if (!handlers_installed) return;
  for (std::size_t at = 0; at < std::size(crash_signals); ++at) {
    ::sigaction(crash_signals[at], &previous_actions[at], nullptr);
  }
  handlers_installed = false;
}

}  // namespace vorlix::AgentLockCrashSpawn
