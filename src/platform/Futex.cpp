/*
 * Sleeps and wakes through the raw futex system call, for which glibc offers no wrapper. The
 * kernel compares the word with the expected value as it queues the sleeper, so a change made just
 * before is not slept through.
 */
#include "platform/Futex.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>

namespace nimbrel::platform {
namespace {

// The kernel reads the word as a plain 32-bit integer.
static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t) &&
              std::atomic<std::uint32_t>::is_always_lock_free);

long futex(const std::atomic<std::uint32_t>& word, int operation, std::uint32_t value,
           const timespec* timeout) noexcept {
  return ::syscall(SYS_futex, &word, operation, value, timeout, nullptr, 0);
}

}  // namespace

void waitOnWord(const std::atomic<std::uint32_t>& word, std::uint32_t expected,
                std::chrono::nanoseconds timeout) noexcept {
  // tv_nsec must stay below one second: 1500 ms becomes 1 s and 500000000 ns.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
  const timespec relative{std::time_t(seconds.count()), long((timeout - seconds).count())};
  (void)futex(word, FUTEX_WAIT_PRIVATE, expected, &relative);
}

void wakeAllOnWord(std::atomic<std::uint32_t>& word) noexcept {
  while (futex(word, FUTEX_WAKE_PRIVATE, INT_MAX, nullptr) < 0 && errno == EINTR) {
  }
}

}  // namespace nimbrel::platform
