#include "renderer/VirtualPlacement.h"

#include <gtest/gtest.h>

#include <tuple>

namespace nimbrel::renderer {
namespace {

namespace kitty = terminal::kitty::graphics;

kitty::Image imageOf(std::uint32_t width, std::uint32_t height) {
  kitty::Image image(heapAllocator());
  image.width = width;
  image.height = height;
  return image;
}

using Shown = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                         std::uint32_t, std::uint32_t>;

// Size on screen, offsets in the cell, source rectangle.
Shown shown(const ImagePlacement& record) {
  return {record.width,    record.height,   record.cell_offset_x, record.cell_offset_y,
          record.source_x, record.source_y, record.source_width,  record.source_height};
}

// Square cells of 10 pixels, a placement of 2 × 2 cells: an image twice as
// wide as tall fills the lower half of the first row and the upper half of
// the second; one twice as tall as wide the right half of the first column
// and the left half of the second.
TEST(VirtualPlacement, TheImageIsCentredInItsGridAndEachRunShowsItsSlice) {
  struct Case {
    std::uint32_t image_width, image_height;
    PlaceholderRun run;
    Shown expected;
  };
  const Case cases[] = {
      {20, 10, {.row = 0, .column = 0, .length = 2}, {20, 5, 0, 5, 0, 0, 20, 5}},
      {20, 10, {.row = 1, .column = 0, .length = 2}, {20, 5, 0, 0, 0, 5, 20, 5}},
      {40, 20, {.row = 1, .column = 1, .length = 1}, {10, 5, 0, 0, 20, 10, 20, 10}},
      {10, 20, {.row = 0, .column = 0, .length = 1}, {5, 10, 5, 0, 0, 0, 5, 10}},
      {10, 20, {.row = 0, .column = 1, .length = 1}, {5, 10, 0, 0, 5, 0, 5, 10}},
      {10, 20, {.row = 1, .column = 0, .length = 2}, {10, 10, 5, 0, 0, 10, 10, 10}},
  };
  kitty::Placement placement;
  placement.columns = 2;
  placement.rows = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.image_width << "x" << c.image_height << " row " << c.run.row << " col "
                                    << c.run.column);
    const auto record = virtualPlacementRecord(c.run, 3, imageOf(c.image_width, c.image_height), placement, 10, 10);
    ASSERT_TRUE(record);
    ASSERT_TRUE(*record);
    EXPECT_EQ(shown(**record), c.expected);
    EXPECT_EQ((*record)->y, 3);
    EXPECT_EQ((*record)->z, -1);
  }
}

TEST(VirtualPlacement, AGridTakenFromTheImageAndItsLimits) {
  kitty::Placement placement;
  // 25 × 15 pixels in cells of 10 take 3 × 2 cells, 30 × 20 pixels: scaled
  // by 1.2 to the full width, 1 pixel of padding above and below.
  const auto derived = virtualPlacementRecord({.column = 2, .length = 1}, 0, imageOf(25, 15), placement, 10, 10);
  ASSERT_TRUE(derived && *derived);
  EXPECT_EQ(std::tuple((*derived)->width, (*derived)->height, (*derived)->cell_offset_y), std::tuple(10U, 9U, 1U));

  EXPECT_FALSE(*virtualPlacementRecord({.column = 5, .length = 1}, 0, imageOf(25, 15), placement, 10, 10))
      << "a run past the grid shows nothing";

  placement.rows = 65536;
  placement.columns = 1;
  EXPECT_EQ(virtualPlacementRecord({.length = 1}, 0, imageOf(1, 1), placement, 10, 10).error(),
            Error::PlacementGridOutOfBounds);
}

}  // namespace
}  // namespace nimbrel::renderer
