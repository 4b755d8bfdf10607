/*
 * Reads and sleeps on CLOCK_MONOTONIC, converting between whole milliseconds and the seconds and
 * nanoseconds of a timespec.
 */
#include "tui/Clock.h"

#include <cerrno>
#include <ctime>

namespace nimbrel::tui {

std::int64_t monotonicMilliseconds() noexcept {
  timespec now{};
  if (::clock_gettime(CLOCK_MONOTONIC, &now) != 0) return 0;
  return std::int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

void sleepMonotonic(std::int64_t milliseconds) noexcept {
  if (milliseconds <= 0) return;
  // 1500 ms become 1 s and 500,000,000 ns, which keeps tv_nsec below a second.
  timespec remaining{.tv_sec = milliseconds / 1000, .tv_nsec = (milliseconds % 1000) * 1'000'000};
  while (::clock_nanosleep(CLOCK_MONOTONIC, 0, &remaining, &remaining) == EINTR) {
  }
}

}  // namespace nimbrel::tui
