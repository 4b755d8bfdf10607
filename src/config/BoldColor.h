#pragma once

// The colour of bold text: a colour of its own, or "bright", the bright
// variant of the palette colour the text has.

#include <optional>
#include <string_view>
#include <variant>

#include "base/Error.h"
#include "base/Writer.h"
#include "config/Color.h"

namespace nimbrel::config {

struct BoldColor {
  struct Bright {
    friend constexpr bool operator==(Bright, Bright) = default;
  };

  std::variant<Color, Bright> value;

  // "bright" exactly, else a colour with the colour's errors.
  [[nodiscard]] static Result<BoldColor> parse(std::optional<std::string_view> text) noexcept;
  [[nodiscard]] Result<void> format(input::Writer& out) const noexcept;

  friend constexpr bool operator==(const BoldColor&, const BoldColor&) = default;
};

}  // namespace nimbrel::config
