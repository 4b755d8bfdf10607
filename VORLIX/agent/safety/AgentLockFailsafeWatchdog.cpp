#include "agent/safety/AgentLockFailsafeWatchdog.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "base/AsciiText.h"
#include "base/BlockingPool.h"
#include "base/FileDescriptor.h"
#include "base/Utf8.h"

extern char** environ;

namespace vorlix::AgentLockFailsafeWatchdog {
namespace {

constexpr std::size_t read_size = 64;
constexpr std::size_t kept_bytes = 256;
constexpr std::string_view disarmed_word = "disarmed\n";

// The lock commands, in the order they are tried.
constexpr const char* lock_commands[][3] = {
    {"loginctl", "lock-session", nullptr},
    {"xdg-screensaver", "lock", nullptr},
};

// Waits for `pid`, retrying interrupted waits; its exit status or -1.
int waitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool runsSuccessfully(const char* const command[]) {
  pid_t pid = 0;
  if (::posix_spawnp(&pid, command[0], nullptr, nullptr, const_cast<char* const*>(command), environ) != 0) {
    return false;
  }
  return waitFor(pid) == 0;
}

// Owns a spawn's file actions and attributes for the length of one spawn.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;

  explicit SpawnSetup(int readEnd) {
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, readEnd, STDIN_FILENO);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    ::posix_spawnattr_init(&attributes);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  }
  ~SpawnSetup() {
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

}  // namespace

std::optional<Handle> spawn(const std::string& executable) {
  if (executable.empty()) return std::nullopt;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
  FileDescriptor reading(ends[0]);
  FileDescriptor writing(ends[1]);
  const SpawnSetup setup(reading.get());
  char* const arguments[] = {const_cast<char*>(executable.c_str()), const_cast<char*>(childArgument), nullptr};
  pid_t pid = 0;
  if (::posix_spawn(&pid, executable.c_str(), &setup.actions, &setup.attributes, arguments, environ) != 0) {
    return std::nullopt;
  }
  return Handle{.pid = pid, .writeFD = writing.release()};
}

void disarm(Handle handle) {
  FileDescriptor writing(handle.writeFD);
  if (::kill(handle.pid, 0) != 0 && errno != EPERM) return;
  writeAll(writing.get(), disarmed_word);
  writing.reset();
  BlockingPool::shared().submit(Qos::utility, [pid = handle.pid] { waitFor(pid); });
}

std::string readParentWord(int fd) {
  std::string kept;
  char buffer[read_size];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    kept.append(buffer, std::size_t(count));
    if (kept.size() > kept_bytes) kept.erase(0, kept.size() - kept_bytes);
  }
  return std::string(trimmedWhiteSpace(replacingInvalidUtf8(kept)));
}

bool lockScreenNow() {
  for (const auto& command : lock_commands) {
    if (runsSuccessfully(command)) return true;
  }
  return false;
}

void runChild() {
  if (readParentWord(STDIN_FILENO) == "disarmed" || lockScreenNow()) std::exit(0);
  std::fputs("vorlix: the fail-safe watchdog cannot lock the screen in this build\n", stderr);
  std::exit(1);
}

}  // namespace vorlix::AgentLockFailsafeWatchdog
