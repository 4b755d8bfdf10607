#include "agent/safety/AgentLockFailsafeWatchdog.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "base/AsciiText.h"
#include "base/Utf8.h"

namespace vorlix::AgentLockFailsafeWatchdog {
namespace {

constexpr std::size_t read_size = 64;
constexpr std::size_t kept_bytes = 256;

}  // namespace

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

void runChild() {
  if (readParentWord(STDIN_FILENO) == "disarmed") std::exit(0);
  std::fputs("vorlix: the fail-safe watchdog cannot lock the screen in this build\n", stderr);
  std::exit(1);
}

}  // namespace vorlix::AgentLockFailsafeWatchdog
