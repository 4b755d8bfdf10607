// Sixteenth blocks on a 4 × 4 grid of the cell, and the left third and
// two-thirds blocks.

#include <cmath>

#include "font/sprite/Blocks.h"

namespace nimbrel::font::sprite {

namespace {

struct Quarters {
  std::uint8_t x0, x1, y0, y1;
};

// U+1CE90 to U+1CEAF: the single sixteenths row by row, then bars along
// the bottom from the right, up the left edge, along the top from the left
// and down the right edge.
constexpr Quarters sixteenths[32] = {
    {0, 1, 0, 1}, {1, 2, 0, 1}, {2, 3, 0, 1}, {3, 4, 0, 1}, {0, 1, 1, 2}, {1, 2, 1, 2}, {2, 3, 1, 2},
    {3, 4, 1, 2}, {0, 1, 2, 3}, {1, 2, 2, 3}, {2, 3, 2, 3}, {3, 4, 2, 3}, {0, 1, 3, 4}, {1, 2, 3, 4},
    {2, 3, 3, 4}, {3, 4, 3, 4}, {2, 4, 3, 4}, {1, 4, 3, 4}, {0, 3, 3, 4}, {0, 2, 3, 4}, {0, 1, 2, 4},
    {0, 1, 1, 4}, {0, 1, 0, 3}, {0, 1, 0, 2}, {0, 2, 0, 1}, {0, 3, 0, 1}, {1, 4, 0, 1}, {2, 4, 0, 1},
    {3, 4, 0, 2}, {3, 4, 0, 3}, {3, 4, 1, 4}, {3, 4, 2, 4},
};

constexpr Fraction quarter_codes[5] = {fraction::zero, fraction::quarter, fraction::half, fraction::three_quarters,
                                       fraction::whole};

void leftPart(Canvas& canvas, const Metrics& metrics, double part) {
  const std::int64_t n = std::int64_t(std::round(metrics.cell_width * part));
  canvas.fill(0, 0, n, metrics.cell_height);
}

}  // namespace

Result<void> drawSixteenthBlock(std::uint32_t codepoint, Canvas& canvas, std::uint32_t, std::uint32_t,
                                Metrics metrics) noexcept {
  const Quarters& q = sixteenths[codepoint - 0x1CE90];
  canvas.fractionRect(metrics, quarter_codes[q.x0], quarter_codes[q.x1], quarter_codes[q.y0], quarter_codes[q.y1]);
  return {};
}

Result<void> drawLeftTwoThirdsBlock(std::uint32_t, Canvas& canvas, std::uint32_t, std::uint32_t,
                                    Metrics metrics) noexcept {
  leftPart(canvas, metrics, 2.0 / 3);
  return {};
}

Result<void> drawLeftOneThirdBlock(std::uint32_t, Canvas& canvas, std::uint32_t, std::uint32_t,
                                   Metrics metrics) noexcept {
  leftPart(canvas, metrics, 1.0 / 3);
  return {};
}

}  // namespace nimbrel::font::sprite
