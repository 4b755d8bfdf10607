/*
 * Turns the two axes of a scroll into whole steps independently of each other. The result starts
 * with no steps and the old remainder, so an axis that is skipped is already right. No state is
 * kept between calls: the caller passes the returned remainder to the next one.
 */
#include "surface/ScrollSteps.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace nimbrel::surface {
namespace {

std::int64_t heldSteps(double steps) noexcept {
  // Clamped while still a double, as converting one beyond the range of int64_t is undefined.
  return std::int64_t(std::clamp(steps, -double(max_scroll_steps), double(max_scroll_steps)));
}

struct PixelSteps {
  std::int64_t steps;
  double rest;
};

// The whole cells in `pixels`, toward zero, and the pixels left over; none
// when they cannot be counted.
std::optional<PixelSteps> cellsIn(double pixels, std::uint32_t cell) noexcept {
  if (cell == 0 || !std::isfinite(pixels)) return std::nullopt;
  const double rest = std::fmod(pixels, double(cell));
  // With the rest taken off, round only absorbs division error: -45 pixels at 20 leave -5, and -40
  // / 20 is -2.
  return PixelSteps{.steps = heldSteps(std::round((pixels - rest) / cell)), .rest = rest};
}

}  // namespace

ScrollSteps scrollSteps(const ScrollDelta& delta, ScrollRemainder remainder,
                        const config::MouseScrollMultiplier& multiplier, std::uint32_t cell_width,
                        std::uint32_t cell_height) noexcept {
  ScrollSteps steps{.remainder = remainder};
  if (delta.y != 0) {
    // A notch, however small, scrolls at least one cell.
    const double notches = delta.y > 0 ? std::max(delta.y, 1.0) : std::min(delta.y, -1.0);
    const double pixels = delta.precision ? delta.y * multiplier.precision
                                          : notches * cell_height * multiplier.discrete;
    if (const std::optional<PixelSteps> rows = cellsIn(pixels + remainder.y, cell_height)) {
      steps.rows = rows->steps;
      steps.remainder.y = rows->rest;
    }
  }
  if (delta.x != 0) {
    if (!delta.precision) {
      if (std::isfinite(delta.x)) steps.columns = heldSteps(std::round(delta.x));
    } else if (const std::optional<PixelSteps> columns = cellsIn(delta.x + remainder.x, cell_width)) {
      steps.columns = columns->steps;
      steps.remainder.x = columns->rest;
    }
  }
  return steps;
}

}  // namespace nimbrel::surface
