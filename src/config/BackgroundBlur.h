#pragma once

// How the window background behind the terminal is blurred.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Error.h"
#include "base/Writer.h"

namespace nimbrel::config {

struct BackgroundBlur {
  enum class Kind : std::uint8_t { false_, true_, macos_glass_regular, macos_glass_clear, radius };

  Kind kind = Kind::false_;
  // The blur radius of Kind::radius; 0 for the other kinds.
  std::uint8_t radius = 0;

  // No text is true; a boolean word; "macos-glass-regular" or
  // "macos-glass-clear"; else a radius from 0 to 255 ("20", "0x14").
  // InvalidValue for anything else.
  [[nodiscard]] static Result<BackgroundBlur> parse(std::optional<std::string_view> text) noexcept;

  // The kind's word, or the radius in decimal; the radii 0 and 1 with a
  // leading zero ("01"), since "0" and "1" read back as the boolean words.
  [[nodiscard]] Result<void> format(input::Writer& out) const noexcept;

  friend constexpr bool operator==(BackgroundBlur, BackgroundBlur) = default;
};

}  // namespace nimbrel::config
