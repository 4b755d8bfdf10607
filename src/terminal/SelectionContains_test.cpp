/*
 * Checks Selection::contains() on real terminals, first with hand-picked cells on a small screen,
 * then with random selections over several pages compared with a simple model. The fixture's
 * make() has to run before screen() or at(), which read the terminal it creates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "terminal/TestScreen.h"
#include "terminal/Terminal.h"

namespace nimbrel::terminal {
namespace {

class SelectionContains : public ::testing::Test {
 protected:
  // `rows` rows of `cols` columns; at 1000 columns a page holds 47 rows.
  void make(std::uint16_t cols, std::uint16_t rows) {
    terminal.emplace(*Terminal::init(heapAllocator(), {.cols = cols, .rows = rows}));
  }
  const Screen& screen() const { return terminal->screen(); }
  // x and y must name a cell of the list, since the optional pin is dereferenced here.
  Pin at(std::uint16_t x, std::uint32_t y) const { return *screen().pages.pin({point::Tag::screen, x, y}); }

  std::optional<Terminal> terminal;
};

TEST_F(SelectionContains, BoundsAreInclusiveAndRectanglesKeepTheirColumns) {
  make(10, 6);
  struct Case {
    const char* name;
    bool rectangle;
    std::uint16_t x;
    std::uint32_t y;
    bool inside;
  };
  // Selections from (column 5, row 2) to (column 1, row 4).
  const Case cases[] = {
      {"a row between, left of both columns", false, 0, 3, true},
      {"the last row past the end column", false, 2, 4, false},
      {"the last row at the end column", false, 1, 4, true},
      {"the first row before the start column", false, 4, 2, false},
      {"the first row at its last column", false, 9, 2, true},
      {"a row above", false, 5, 1, false},
      {"a row below", false, 0, 5, false},
      {"rectangle: a row between, left of both columns", true, 0, 3, false},
      {"rectangle: between the columns", true, 3, 3, true},
      {"rectangle: the start corner", true, 5, 2, true},
      {"rectangle: the other corner", true, 1, 4, true},
      {"rectangle: right of the start column", true, 6, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The start lies right of the end, so the block's corners are (1, 2) and (5, 4), while the
    // flowing selection takes row 2 from column 5, all of row 3 and row 4 up to column 1.
    const Selection selection = Selection::untracked(at(5, 2), at(1, 4), c.rectangle);
    EXPECT_EQ(selection.contains(screen(), at(c.x, c.y)), c.inside);
  }
}

TEST_F(SelectionContains, OneRowHoldsTheColumnsBetweenItsEnds) {
  make(10, 6);
  // Made from right to left, so the ends must be swapped before columns 2 to 7 can match.
  const Selection selection = Selection::untracked(at(7, 3), at(2, 3), false);
  for (std::uint16_t x = 0; x < 10; ++x) EXPECT_EQ(selection.contains(screen(), at(x, 3)), x >= 2 && x <= 7) << x;
  EXPECT_FALSE(selection.contains(screen(), at(4, 2)));
}

// On pages of 47 rows, against a model that orders cells in reading order
// (flowing selections) or bounds rows and columns (rectangles).
TEST_F(SelectionContains, AgreesWithReadingOrderAcrossPages) {
  // At 47 rows a page, 150 rows need a fourth page; the assertion below makes sure that there are
  // at least three.
  make(1000, 150);
  ASSERT_NE(screen().pages.first->next->next, nullptr);
  // The fixed seed gives the same selections on each run, so a failure can be repeated.
  std::mt19937 random(27);
  const auto point = [&] {
    return std::pair{std::uint16_t(random() % 1000), std::uint32_t(random() % 150)};
  };
  for (int round = 0; round < 300; ++round) {
    const auto [sx, sy] = point();
    const auto [ex, ey] = point();
    const bool rectangle = round % 2 == 1;
    const Selection selection = Selection::untracked(at(sx, sy), at(ex, ey), rectangle);
    // A cell's place in reading order is row * 1000 + column: (5, 2) is 2005 and (1, 4) is 4001.
    // Taking the smaller and the larger makes the model independent of the drag's direction.
    const std::uint64_t first = std::min(sy * 1000ull + sx, ey * 1000ull + ex);
    const std::uint64_t last = std::max(sy * 1000ull + sx, ey * 1000ull + ex);
    // Random cells, and the cells at and beside both ends.
    std::vector<std::pair<std::uint16_t, std::uint32_t>> probes;
    for (int i = 0; i < 20; ++i) probes.push_back(point());
    for (const auto& [x, y] : {std::pair{sx, sy}, std::pair{ex, ey}}) {
      for (const int dx : {-1, 0, 1}) {
        for (const int dy : {-1, 0, 1}) {
          // Signed arithmetic lets column 0 minus 1 come out as -1, which the range test below
          // drops.
          const int px = x + dx;
          const int py = int(y) + dy;
          if (px >= 0 && px < 1000 && py >= 0 && py < 150) probes.emplace_back(std::uint16_t(px), std::uint32_t(py));
        }
      }
    }
    for (const auto& [x, y] : probes) {
      const bool inside = rectangle ? std::min(sy, ey) <= y && y <= std::max(sy, ey) && std::min(sx, ex) <= x &&
                                          x <= std::max(sx, ex)
                                    : first <= y * 1000ull + x && y * 1000ull + x <= last;
      ASSERT_EQ(selection.contains(screen(), at(x, y)), inside)
          << "from " << sx << "," << sy << " to " << ex << "," << ey << " probe " << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace nimbrel::terminal
