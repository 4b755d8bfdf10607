#pragma once

// A span of time as the configuration writes it: numbers with units, such as
// "1h30m", "1h 30m" or "250ms".

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Error.h"
#include "base/Writer.h"

namespace nimbrel::config {

struct Duration {
  std::uint64_t nanoseconds = 0;

  // Pieces of a number followed at once by a unit ("y", "w", "d", "h", "m",
  // "s", "ms", "µs", "us", "ns"), white space between pieces allowed; sums
  // saturate at the largest count. The text "0" alone is zero, and a bare 0
  // after earlier pieces ends the text keeping their total ("1h 0"); any
  // other number without a unit is InvalidValue. ValueRequired for an absent,
  // empty or blank text.
  [[nodiscard]] static Result<Duration> parse(std::optional<std::string_view> text) noexcept;

  // The count broken into units, largest first, separated by one blank:
  // "1h 30m", "1s 500ms", "1µs". Zero writes nothing.
  [[nodiscard]] Result<void> format(input::Writer& out) const noexcept;

  friend constexpr bool operator==(Duration, Duration) = default;
};

}  // namespace nimbrel::config
