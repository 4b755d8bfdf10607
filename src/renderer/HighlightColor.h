#pragma once

// The fixed tints the renderer lays over what it draws, such as search
// matches.

#include <cstdint>

namespace nimbrel::renderer {

// Premultiplied by its alpha, so it blends as it is.
struct Rgba {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  friend constexpr bool operator==(Rgba, Rgba) = default;
};

// The tint of `kind` (only its low two bits count) at strength `alpha`.
Rgba highlightColor(std::uint8_t kind, std::uint8_t alpha) noexcept;

}  // namespace nimbrel::renderer
