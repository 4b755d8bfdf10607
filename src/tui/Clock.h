#pragma once

// The kit's clock for pacing and timer deadlines: monotonic, so that a
// change of the wall clock neither stalls timers nor fires them all at once.

#include <cstdint>

namespace nimbrel::tui {

// Milliseconds of CLOCK_MONOTONIC; 0 when the clock cannot be read.
[[nodiscard]] std::int64_t monotonicMilliseconds() noexcept;

// Sleeps on CLOCK_MONOTONIC for `milliseconds`, going on after signals for
// the time that remains.
void sleepMonotonic(std::int64_t milliseconds) noexcept;

// What the widget loop reads the time from and sleeps by; tests give their
// own.
struct Clock {
  std::int64_t (*now)() noexcept = monotonicMilliseconds;
  void (*sleep)(std::int64_t milliseconds) noexcept = sleepMonotonic;
};

}  // namespace nimbrel::tui
