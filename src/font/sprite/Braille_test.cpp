// Braille dots: the layout at a roomy and a tiny cell, and one dot grid for
// every pattern of a size.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "font/sprite/Blocks.h"
#include "font/sprite/TestCanvas.h"

namespace nimbrel::font::sprite {
namespace {

using spritetest::at;
using spritetest::cellMetrics;
using spritetest::drawnSprite;
using spritetest::expectRects;
using spritetest::Rect;

// Square dots of one size from their top-left corners, with right and bottom bounds exclusive.
std::vector<Rect> dots(std::int64_t size, std::vector<std::pair<std::int64_t, std::int64_t>> origins) {
  std::vector<Rect> rects;
  for (const auto& [x, y] : origins) rects.push_back({x, y, x + size, y + size});
  return rects;
}

// At 10 by 20 the layout starts with dots and spacing of 2 and margins of 1. The spare 2 columns
// and 4 rows widen both spacings to 3, so dots repeat every 5 pixels. At 4 by 8 the one spare
// column widens the horizontal spacing to 2, which puts the right-hand dots at column 3.
TEST(Braille, DotsSitOnTheGrownLayout) {
  struct Pin {
    std::uint32_t codepoint, width, height, span;
    std::vector<Rect> rects;
  };
  const Pin pins[] = {
      {0x28FF, 10, 20, 1, dots(2, {{1, 1}, {1, 6}, {1, 11}, {1, 16}, {6, 1}, {6, 6}, {6, 11}, {6, 16}})},
      {0x2801, 10, 20, 1, dots(2, {{1, 1}})},
      {0x2840, 10, 20, 1, dots(2, {{1, 16}})},
      {0x2880, 10, 20, 1, dots(2, {{6, 16}})},
      {0x2800, 10, 20, 1, {}},
      {0x28FF, 4, 8, 1, dots(1, {{0, 0}, {0, 2}, {0, 4}, {0, 6}, {3, 0}, {3, 2}, {3, 4}, {3, 6}})},
      {0x2808, 4, 8, 1, dots(1, {{3, 0}})},
      // A wide glyph lays the dots out over both cells: 20 × 20 gives
      // margins 3 and 1, spacing 6 and 3, dots of 2.
      {0x2809, 10, 20, 2, dots(2, {{3, 1}, {11, 1}})},
  };
  for (const Pin& pin : pins) {
    SCOPED_TRACE(testing::Message() << std::hex << pin.codepoint << std::dec << " " << pin.width << "x"
                                    << pin.height << " span " << pin.span);
    expectRects(drawnSprite(pin.codepoint, cellMetrics(pin.width, pin.height), pin.span), pin.rects);
  }
}

// Draws the eight dots one at a time and adds them up, then compares the sum with the full
// pattern.
TEST(Braille, EveryPatternOfASizeUsesTheSameDots) {
  for (std::uint32_t w = 5; w <= 40; w += 5) {
    for (std::uint32_t h = 10; h <= 80; h += 9) {
      const Metrics m = cellMetrics(w, h);
      const Canvas all = drawnSprite(0x28FF, m);
      // Starts at zero, one byte for each byte of the full pattern's surface.
      std::vector<std::uint8_t> union_of_singles(all.surface.bytes().size());
      for (std::uint32_t bit = 0; bit < 8; ++bit) {
        const Canvas single = drawnSprite(0x2800 + (1u << bit), m);
        const auto bytes = single.surface.bytes();
        for (std::size_t i = 0; i < bytes.size(); ++i) {
          // Checked before merging, as afterwards a byte inked by two dots could not be told from
          // one inked once.
          ASSERT_FALSE(bytes[i] && union_of_singles[i]) << w << "x" << h << " dots overlap, bit " << bit;
          union_of_singles[i] |= bytes[i];
        }
      }
      // Any pattern's pixels are its dots' pixels from the full pattern.
      for (const std::uint32_t pattern : {0x2800u + 0x5A, 0x2800u + 0xC3, 0x2800u + 0x24}) {
        const Canvas canvas = drawnSprite(pattern, m);
        for (std::int64_t y = 0; y < h; ++y) {
          for (std::int64_t x = 0; x < w; ++x) {
            // This works one way: ink here must be solid in the full pattern, while a blank pixel
            // passes either way.
            ASSERT_TRUE(at(canvas, x, y) == 0 || at(all, x, y) == 255) << w << "x" << h;
          }
        }
      }
      // Equality rules out both a dot missing from the full pattern and ink that belongs to no
      // single dot.
      ASSERT_TRUE(std::equal(union_of_singles.begin(), union_of_singles.end(), all.surface.bytes().begin()))
          << w << "x" << h;
    }
  }
}

}  // namespace
}  // namespace nimbrel::font::sprite
