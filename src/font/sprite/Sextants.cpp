// Sextants: the cell cut into two columns and three rows.

#include "font/sprite/Blocks.h"

namespace nimbrel::font::sprite {

Result<void> drawSextant(std::uint32_t codepoint, Canvas& canvas, std::uint32_t, std::uint32_t,
                         Metrics metrics) noexcept {
  using namespace fraction;
  const std::uint32_t i = codepoint - 0x1FB00;
  // The left and right halves (21 and 42) are block elements already.
  const std::uint32_t mask = i + 1 + i / 20;
  constexpr Fraction rows[4] = {zero, third, two_thirds, whole};
  for (std::uint32_t bit = 0; bit < 6; ++bit) {
    if (!(mask >> bit & 1)) continue;
    const std::uint32_t column = bit % 2, row = bit / 2;
    canvas.fractionRect(metrics, column ? half : zero, column ? whole : half, rows[row], rows[row + 1]);
  }
  return {};
}

}  // namespace nimbrel::font::sprite
