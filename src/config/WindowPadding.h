#pragma once

// Space between the terminal's cells and the window's edges, in points:
// left and right for "window-padding-x", top and bottom for
// "window-padding-y".

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Error.h"
#include "base/Writer.h"

namespace nimbrel::config {

struct WindowPadding {
  std::uint32_t first = 2;   // left or top
  std::uint32_t second = 2;  // right or bottom

  // "4" for both sides, or "4,8"; each number decimal without base prefix,
  // trimmed of spaces and tabs. ValueRequired without a text; InvalidValue
  // for a number that does not read; unchanged on failure.
  [[nodiscard]] Result<void> parse(std::optional<std::string_view> text) noexcept;

  // "4" when both sides are equal, else "4,8".
  [[nodiscard]] Result<void> format(input::Writer& out) const noexcept;

  friend constexpr bool operator==(WindowPadding, WindowPadding) = default;
};

}  // namespace nimbrel::config
