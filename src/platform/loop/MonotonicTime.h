#pragma once

// A point of CLOCK_MONOTONIC as seconds and nanoseconds, the form timer
// deadlines and the loop's cached "now" take. The nanosecond field need not
// be below one second; comparisons use the whole count.

#include <climits>
#include <cstdint>

namespace nimbrel::platform {

// Wide enough for any sum of the two fields.
__extension__ typedef __int128 WideNanoseconds;

struct MonotonicTime {
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;

  // seconds × 10⁹ + nanoseconds, clamped to [0, 2⁶⁴ − 1].
  constexpr std::uint64_t total() const noexcept {
    const WideNanoseconds count = WideNanoseconds(seconds) * 1'000'000'000 + nanoseconds;
    if (count < 0) return 0;
    if (count > WideNanoseconds(UINT64_MAX)) return UINT64_MAX;
    return std::uint64_t(count);
  }

  // `delay` nanoseconds after `start`, added to the nanosecond field; both
  // fields become the largest value when that addition overflows.
  static constexpr MonotonicTime after(MonotonicTime start, std::uint64_t delay) noexcept {
    const WideNanoseconds nanoseconds = WideNanoseconds(start.nanoseconds) + delay;
    if (nanoseconds > INT64_MAX) return {INT64_MAX, INT64_MAX};
    return {start.seconds, std::int64_t(nanoseconds)};
  }
};

}  // namespace nimbrel::platform
