/*
 * Paints marks on small canvases and samples single pixels on and around their borders, with the
 * expected colours worked out by separate blending helpers and compared through near(). Other
 * cases check the limits on canvas sizes and pixel coordinates.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "renderer/Overlay.h"
#include "renderer/TestOverlay.h"

namespace nimbrel::renderer {
namespace {

using testing::near;
using testing::over;
using testing::pixelAt;
using testing::premultiplied;
using testing::Rgba;

// Cells 1 and 2 of row 1, 8 × 10 pixels each: pixels 8 to 23 across and
// 10 to 19 down.
TEST(Overlay, AMarkIsAFilledRectangleWithAOnePixelOutline) {
  auto overlay = Overlay::init(heapAllocator(), 40, 40, {8, 10});
  ASSERT_TRUE(overlay);
  const std::array<int, 3> color{180, 180, 255};
  ASSERT_TRUE(overlay->mark(1, 1, 2, 1, {180, 180, 255}));
  const Rgba fill = premultiplied(color, 96);
  // The fill covers the whole rectangle before the outline is painted, so an edge pixel is the
  // alpha 200 colour over the alpha 96 one.
  const Rgba edge = over(premultiplied(color, 200), fill);
  struct Case {
    std::uint32_t x, y;
    Rgba expected;
  };
  const Case cases[] = {
      {12, 15, fill}, {22, 18, fill}, {9, 11, fill},                    // inside
      {8, 15, edge},  {23, 15, edge}, {15, 10, edge}, {15, 19, edge},  // the four sides
      {8, 10, edge},  {23, 19, edge},                                   // corners, painted once
      {7, 15, {}},    {24, 15, {}},   {15, 9, {}},    {15, 20, {}},    // outside
  };
  for (const Case& test : cases) {
    EXPECT_TRUE(near(pixelAt(*overlay, test.x, test.y), test.expected)) << test.x << "," << test.y;
  }
  overlay->clear();
  EXPECT_EQ(pixelAt(*overlay, 12, 15), (Rgba{}));
}

TEST(Overlay, ALimitNarrowsTheMark) {
  auto overlay = Overlay::init(heapAllocator(), 40, 40, {8, 10});
  ASSERT_TRUE(overlay);
  // The one column of 8 pixels is cut to 5, so x 4 is the right edge and x 5 stays clear; two rows
  // of 10 make y 19 the last one painted.
  ASSERT_TRUE(overlay->mark(0, 0, 1, 2, {255, 200, 64}, 5));
  const std::array<int, 3> color{255, 200, 64};
  EXPECT_TRUE(near(pixelAt(*overlay, 4, 12), over(premultiplied(color, 200), premultiplied(color, 96))));
  EXPECT_EQ(pixelAt(*overlay, 5, 12), (Rgba{}));
  EXPECT_NE(pixelAt(*overlay, 2, 19), (Rgba{}));
  EXPECT_EQ(pixelAt(*overlay, 2, 20), (Rgba{}));
}

TEST(Overlay, PixelsPast31BitsOverflow) {
  // Cells of 2^20 pixels put the limit at a whole cell count: 2047 cells come to 2^31 - 2^20,
  // which fits, and 2048 to 2^31, one past the largest value. The first mark lies off the 4 by 4
  // canvas and still succeeds.
  auto overlay = Overlay::init(heapAllocator(), 4, 4, {1u << 20, 1u << 20});
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->mark(2047, 0, 1, 1, {1, 2, 3}), Result<void>{});
  EXPECT_EQ(overlay->mark(2048, 0, 1, 1, {1, 2, 3}), fail(Error::Overflow));
  EXPECT_EQ(overlay->mark(0, 2048, 1, 1, {1, 2, 3}), fail(Error::Overflow));
  EXPECT_EQ(overlay->mark(0, 0, 2048, 1, {1, 2, 3}), fail(Error::Overflow));
  EXPECT_EQ(overlay->mark(0, 0, 1, 2048, {1, 2, 3}), fail(Error::Overflow));
}

TEST(Overlay, AnEmptyOrHugeSizeIsInvalid) {
  // The smallest size refused for being too large.
  constexpr std::uint64_t past = std::uint64_t{1} << 31;
  using Size = std::pair<std::uint64_t, std::uint64_t>;
  for (const auto& [width, height] : {Size{0, 4}, Size{4, 0}, Size{0, 0}, Size{past, 4}, Size{4, past}}) {
    EXPECT_EQ(Overlay::init(heapAllocator(), width, height, {8, 10}).error(), Error::InvalidDimensions);
  }
}

}  // namespace
}  // namespace nimbrel::renderer
