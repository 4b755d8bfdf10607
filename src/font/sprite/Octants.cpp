// Octants: the cell cut into two columns and four rows.

#include <algorithm>

#include "font/sprite/Blocks.h"

namespace nimbrel::font::sprite {

namespace {

// Patterns other characters draw: space, the full block, every union of
// quadrants, the quarter rows at the top and the bottom and their
// complements, single corner octants and the middle halves of a column.
constexpr std::uint8_t drawn_elsewhere[26] = {0,   1,   2,   3,   5,   10,  15,  20,  40,  63,  64,  80,  85,
                                              90,  95,  128, 160, 165, 170, 175, 192, 240, 245, 250, 252, 255};

}  // namespace

constexpr std::array<std::uint8_t, 230> octant_masks = [] {
  std::array<std::uint8_t, 230> masks{};
  std::size_t next = 0;
  for (std::uint32_t mask = 0; mask < 256; ++mask) {
    if (std::find(std::begin(drawn_elsewhere), std::end(drawn_elsewhere), mask) == std::end(drawn_elsewhere)) {
      masks[next++] = std::uint8_t(mask);
    }
  }
  return masks;
}();

const std::array<std::uint8_t, 230> octantMasks = octant_masks;

Result<void> drawOctant(std::uint32_t codepoint, Canvas& canvas, std::uint32_t, std::uint32_t,
                        Metrics metrics) noexcept {
  using namespace fraction;
  const std::uint8_t mask = octant_masks[codepoint - 0x1CD00];
  constexpr Fraction rows[5] = {zero, quarter, half, three_quarters, whole};
  for (std::uint32_t bit = 0; bit < 8; ++bit) {
    if (!(mask >> bit & 1)) continue;
    const std::uint32_t column = bit % 2, row = bit / 2;
    canvas.fractionRect(metrics, column ? half : zero, column ? whole : half, rows[row], rows[row + 1]);
  }
  return {};
}

}  // namespace nimbrel::font::sprite
