#pragma once

// Branch-drawing symbols: straight and fading lines, rounded forks and
// merges, and nodes with arms, on the light line geometry of box drawing so
// that they join the lines around them.

#include <cstdint>

#include "base/Error.h"
#include "font/Metrics.h"
#include "font/sprite/Canvas.h"

namespace nimbrel::font::sprite {

struct Branch {
  // A node byte: arms towards the edges, and a disc instead of a ring.
  enum Node : std::uint8_t { up = 1, right = 2, down = 4, left = 8, filled = 16 };

  static void horizontal(const Metrics& metrics, Canvas& canvas) noexcept;
  static void vertical(const Metrics& metrics, Canvas& canvas) noexcept;
  // A light line whose alpha ramps from opaque at its start (left or top)
  // when `fade_out`, or from transparent.
  static void fade(const Metrics& metrics, Canvas& canvas, bool along_column, bool fade_out) noexcept;
  // The arms, then the ring or disc: OutOfMemory or the path's or fill's
  // error, with the arms already drawn.
  [[nodiscard]] static Result<void> node(const Metrics& metrics, Canvas& canvas, std::uint8_t node) noexcept;
};

}  // namespace nimbrel::font::sprite
