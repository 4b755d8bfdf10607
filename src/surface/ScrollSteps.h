#pragma once

// How far one scroll from the application goes: whole rows and columns, with
// what is left of the scroll kept for the next one. Pure, so that the
// arithmetic can be checked on its own.

#include <cstdint>

#include "config/MouseScrollMultiplier.h"

namespace nimbrel::surface {

// A scroll as the application reports it: in pixels from a high-resolution
// device (`precision`), else in wheel notches; positive y is up, towards
// older lines.
struct ScrollDelta {
  double x = 0;
  double y = 0;
  bool precision = false;
};

// Scroll not yet turned into columns and rows, in pixels.
struct ScrollRemainder {
  double x = 0;
  double y = 0;
  friend constexpr bool operator==(ScrollRemainder, ScrollRemainder) = default;
};

struct ScrollSteps {
  std::int64_t columns = 0;
  std::int64_t rows = 0;
  ScrollRemainder remainder{};
  friend constexpr bool operator==(const ScrollSteps&, const ScrollSteps&) = default;
};

// Most rows or columns one scroll moves: a multiplier of 10000 on a long
// trackpad swipe would otherwise ask for millions of wheel reports at once.
inline constexpr std::int64_t max_scroll_steps = 65536;

// The rows and columns of `delta` at cells of `cell_width` by `cell_height`
// pixels, counted on from `remainder`. Vertically a notch is at least one
// cell high and both kinds are scaled by their multiplier; horizontally
// pixels add up with no multiplier and notches count as whole columns,
// rounded half away from zero. Pixels make steps rounded toward zero, the
// rest staying in the remainder; steps are held to max_scroll_steps. An axis
// whose delta is 0, or counted in pixels that are not finite or of a cell
// with no size, moves nothing and keeps its remainder.
[[nodiscard]] ScrollSteps scrollSteps(const ScrollDelta& delta, ScrollRemainder remainder,
                                      const config::MouseScrollMultiplier& multiplier, std::uint32_t cell_width,
                                      std::uint32_t cell_height) noexcept;

}  // namespace nimbrel::surface
