#pragma once

// An 8-bit RGB colour, and the X11 colour specifications programs name
// colours with in OSC strings.

#include <cstdint>
#include <string_view>

#include "base/Error.h"

namespace nimbrel::terminal::color {

struct RGB {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;

  // Reads "#" with 3, 6, 9 or 12 hexadecimal digits, "rgb:r/g/b" with fields of
  // 1 to 4 hexadecimal digits, "rgbi:r/g/b" with intensities from 0 to 1, or an
  // X11 colour name. Anything else is InvalidFormat. Allocates nothing.
  [[nodiscard]] static Result<RGB> parse(std::string_view text) noexcept;

  constexpr bool operator==(const RGB&) const = default;
};

}  // namespace nimbrel::terminal::color
