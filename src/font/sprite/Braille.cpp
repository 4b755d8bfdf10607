// Braille patterns: square dots on a grid that depends only on the glyph's
// size, so dots line up across cells.

#include <algorithm>

#include "font/sprite/Blocks.h"

namespace nimbrel::font::sprite {

namespace {

struct BrailleLayout {
  std::int64_t dot, spacing_x, spacing_y, margin_x, margin_y;
};

// Whole-pixel sizes from the glyph size, the pixels left over handed out
// in a fixed order: a dot at all, margins on tiny cells, spacing, margins,
// and bigger dots.
BrailleLayout layout(std::int64_t w, std::int64_t h) {
  BrailleLayout l{.dot = 0, .spacing_x = w / 4, .spacing_y = h / 8, .margin_x = w / 8, .margin_y = h / 16};
  l.dot = std::min(l.spacing_x, l.spacing_y);
  std::int64_t lx = w - 2 * l.margin_x - l.spacing_x - 2 * l.dot;
  std::int64_t ly = h - 2 * l.margin_y - 3 * l.spacing_y - 4 * l.dot;
  if (l.dot == 0 && lx >= 2 && ly >= 4) l.dot = 1, lx -= 2, ly -= 4;
  if (lx >= 2 && w < 8) l.margin_x = 1, lx -= 2;
  if (ly >= 2 && h < 16) l.margin_y = 1, ly -= 2;
  if (lx > 0) l.spacing_x += 1, lx -= 1;
  if (ly >= 3) l.spacing_y += 1, ly -= 3;
  if (lx >= 2) l.margin_x += 1, lx -= 2;
  if (ly >= 2) l.margin_y += 1, ly -= 2;
  if (lx >= 2 && ly >= 4) l.dot += 1;
  return l;
}

}  // namespace

Result<void> drawBraille(std::uint32_t codepoint, Canvas& canvas, std::uint32_t width, std::uint32_t height,
                         Metrics) noexcept {
  const BrailleLayout l = layout(width, height);
  const std::uint32_t pattern = codepoint - 0x2800;
  // Column and row of each bit: dots 1-3 and 7 on the left, 4-6 and 8 on
  // the right.
  constexpr std::uint8_t columns[8] = {0, 0, 0, 1, 1, 1, 0, 1};
  constexpr std::uint8_t rows[8] = {0, 1, 2, 0, 1, 2, 3, 3};
  for (std::uint32_t bit = 0; bit < 8; ++bit) {
    if (!(pattern >> bit & 1)) continue;
    const std::int64_t x = l.margin_x + columns[bit] * (l.dot + l.spacing_x);
    const std::int64_t y = l.margin_y + rows[bit] * (l.dot + l.spacing_y);
    canvas.fill(x, y, x + l.dot, y + l.dot);
  }
  return {};
}

}  // namespace nimbrel::font::sprite
