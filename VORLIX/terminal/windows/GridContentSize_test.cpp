#include "terminal/windows/GridContentSize.h"

#include <cmath>

#include <gtest/gtest.h>

namespace vorlix {
namespace {

// The core's count of cells on a side of `px` pixels with `padding` of them
// around the cells.
std::uint32_t cellsIn(std::uint32_t px, std::uint32_t padding, std::uint32_t cellPx) {
  return px > padding ? (px - padding) / cellPx : 0;
}

TEST(GridContentSize, AnySizeTheCoreReportedGivesExactlyTheCellsAskedFor) {
  for (const double scale : {1.0, 2.0}) {
    for (std::uint32_t cellPx = 7; cellPx <= 19; ++cellPx) {
      for (std::uint32_t padding = 0; padding <= 10; ++padding) {
        for (std::uint32_t px = padding + cellPx; px < padding + 40 * cellPx; px += 13) {
          const auto cells = static_cast<std::uint16_t>(cellsIn(px, padding, cellPx));
          const SurfaceSize reported{cells, cells, px, px, cellPx, cellPx};
          const std::optional<Size> size = gridContentSize(reported, scale, standardGridCells);
          ASSERT_TRUE(size);
          const auto shownWidth = static_cast<std::uint32_t>(size->width * scale);
          const auto shownHeight = static_cast<std::uint32_t>(size->height * scale);
          // Whole points may add a pixel short of a point, never a whole cell
          // at scale 1.
          const std::uint32_t slack = scale > 1 ? 1 : 0;
          EXPECT_GE(cellsIn(shownWidth, padding, cellPx), 80u) << px << " " << padding << " " << cellPx;
          EXPECT_LE(cellsIn(shownWidth, padding, cellPx), 80u + slack);
          EXPECT_GE(cellsIn(shownHeight, padding, cellPx), 24u);
          EXPECT_LE(cellsIn(shownHeight, padding, cellPx), 24u + slack);
          EXPECT_EQ(size->width, std::ceil(size->width));
        }
      }
    }
  }
}

TEST(GridContentSize, NothingBeforeTheCoreCountedACell) {
  const SurfaceSize cases[] = {
      {0, 24, 4, 400, 8, 16},     // no column yet
      {80, 0, 644, 4, 8, 16},     // no row yet
      {80, 24, 644, 388, 0, 16},  // no cell width
  };
  for (const SurfaceSize& reported : cases) EXPECT_FALSE(gridContentSize(reported, 1, standardGridCells));
  EXPECT_FALSE(gridContentSize({80, 24, 644, 388, 8, 16}, 0, standardGridCells));
}

TEST(GridContentSize, KeepsThePaddingOfTheReport) {
  // 100 × 30 cells of 8 × 16 pixels inside 2 pixels on every side, and 5
  // pixels left over at the right.
  const std::optional<Size> size = gridContentSize({100, 30, 809, 484, 8, 16}, 1, standardGridCells);
  ASSERT_TRUE(size);
  EXPECT_EQ(*size, (Size{80 * 8 + 9, 24 * 16 + 4}));
}

}  // namespace
}  // namespace vorlix
