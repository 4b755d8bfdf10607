#pragma once

// The size of the quick terminal: its first size (along the edge it comes
// from) and optionally its second, each a percentage of the screen or a
// number of pixels ("50%,400px").

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "base/Error.h"
#include "base/Writer.h"

namespace nimbrel::config {

struct QuickTerminalSize {
  struct Percentage {
    float amount;
    friend constexpr bool operator==(Percentage, Percentage) = default;
  };
  struct Pixels {
    std::uint32_t amount;
    friend constexpr bool operator==(Pixels, Pixels) = default;
  };
  using Size = std::variant<Percentage, Pixels>;

  std::optional<Size> primary;
  std::optional<Size> secondary;

  // One or two sizes separated by ",", each trimmed of spaces and tabs: a
  // number followed at once by "%" (not negative) or a decimal integer
  // followed by "px". ValueRequired without a text or for an empty size,
  // MissingUnit for a size without unit, InvalidValue for a number that does
  // not read, TooManyArguments for a third size. Each size is stored as soon
  // as it is read, so a failure keeps the sizes before it.
  [[nodiscard]] Result<void> parse(std::optional<std::string_view> text) noexcept;

  // "50%" or "400px", then "," and the second size when there is one.
  // Nothing when no first size is set: the key then writes no line at all.
  [[nodiscard]] Result<void> format(input::Writer& out) const noexcept;

  friend constexpr bool operator==(const QuickTerminalSize&, const QuickTerminalSize&) = default;
};

}  // namespace nimbrel::config
