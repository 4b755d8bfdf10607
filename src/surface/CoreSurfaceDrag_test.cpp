#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "surface/TestSurface.h"

namespace nimbrel::surface {
namespace {

using terminal::Pin;

constexpr std::uint16_t cols = 12;
constexpr std::uint16_t last_col = cols - 1;
constexpr std::uint32_t cell_width = 10;
constexpr std::uint32_t padding_left = 7;

// A cell by column and active row, and a position within it as a share of its width.
struct At {
  std::uint16_t x;
  std::uint32_t y;
  double share;
};

// A selection as column and active row of its ends, and whether it is a rectangle.
struct Selected {
  std::uint16_t start_x;
  std::uint32_t start_y;
  std::uint16_t end_x;
  std::uint32_t end_y;
  bool rectangle = false;

  bool operator==(const Selected&) const = default;
};

void PrintTo(const Selected& s, std::ostream* out) {
  *out << (s.rectangle ? "rectangle " : "") << "(" << s.start_x << "," << s.start_y << ")-(" << s.end_x << ","
       << s.end_y << ")";
}

double pixelOf(const At& at) { return padding_left + (at.x + at.share) * cell_width; }

class DragTest : public ::testing::Test {
 protected:
  DragTest() {
    s.surface->size = {.screen_width = padding_left + cols * cell_width + 3,
                       .screen_height = 100,
                       .cell_width = cell_width,
                       .cell_height = 20,
                       .padding_right = 3,
                       .padding_left = padding_left};
  }

  void press(const At& at, bool alt = false) {
    ASSERT_TRUE(s.surface->mouse.setClickPin(s.at(at.x, at.y)));
    s.surface->mouse.click_x = pixelOf(at);
    s.surface->mouse.mods = alt ? input::Mods{input::Mods::alt} : input::Mods{};
  }

  std::optional<Selected> selected() {
    const std::optional<terminal::Selection>& selection = s.screen().selection();
    if (!selection) return std::nullopt;
    const auto point = [&](const Pin& pin) {
      return *s.screen().pages.pointFromPin(terminal::point::Tag::active, pin);
    };
    const auto start = point(selection->start());
    const auto end = point(selection->end());
    return Selected{start.x, start.y, end.x, end.y, selection->rectangle};
  }

  // Drags from `from` to `to` over a selection that was there before, so
  // that a drag selecting nothing shows by clearing it.
  std::optional<Selected> drag(const At& from, const At& to, bool alt = false) {
    press(from, alt);
    EXPECT_TRUE(s.screen().select(terminal::Selection::untracked(s.at(0, 3), s.at(1, 3), false)));
    EXPECT_TRUE(s.surface->dragSelection(s.at(to.x, to.y), pixelOf(to)));
    return selected();
  }

  TestSurface s{cols, 4};
};

TEST_F(DragTest, ACellCountsOnceTheDragPassedSixtyPercentOfIt) {
  struct Case {
    const char* reason;
    At from, to;
    bool alt;
    std::optional<Selected> selected;
  };
  const Case cases[] = {
      {"within one cell from 20% to 70%", {5, 1, .2}, {5, 1, .7}, false, Selected{5, 1, 5, 1}},
      {"within one cell from 20% to 50%", {5, 1, .2}, {5, 1, .5}, false, std::nullopt},
      {"from 80% of a cell to 30% of the next", {5, 1, .8}, {6, 1, .3}, false, std::nullopt},
      {"from 80% of a cell to 70% of the next", {5, 1, .8}, {6, 1, .7}, false, Selected{6, 1, 6, 1}},
      {"backwards within one cell from 70% to 20%", {5, 1, .7}, {5, 1, .2}, false, Selected{5, 1, 5, 1}},
      {"backwards within one cell from 50% to 20%", {5, 1, .5}, {5, 1, .2}, false, std::nullopt},
      {"backwards from 20% of a cell to 70% of the one before", {6, 1, .2}, {5, 1, .7}, false, std::nullopt},
      {"backwards from 20% of a cell to 30% of the one before", {6, 1, .2}, {5, 1, .3}, false, Selected{5, 1, 5, 1}},
      {"down over rows", {5, 1, .1}, {2, 3, .9}, false, Selected{5, 1, 2, 3}},
      {"up over rows", {2, 3, .9}, {5, 1, .1}, false, Selected{2, 3, 5, 1}},
      {"from a row's last cell into the next row", {last_col, 1, .8}, {0, 2, .7}, false, Selected{0, 2, 0, 2}},
      {"back from a row's first cell into the row above", {0, 2, .2}, {last_col, 1, .3}, false,
       Selected{last_col, 1, last_col, 1}},
      {"rectangle from column 5 to 9", {5, 0, .1}, {9, 3, .9}, true, Selected{5, 0, 9, 3, true}},
      {"rectangle leaving out both end columns", {5, 0, .8}, {9, 3, .3}, true, Selected{6, 0, 8, 3, true}},
      {"rectangle backwards leaving out both end columns", {9, 0, .3}, {5, 3, .8}, true, Selected{8, 0, 6, 3, true}},
      {"rectangle whose columns cross", {5, 0, .8}, {6, 3, .3}, true, std::nullopt},
      {"rectangle at a row's end does not wrap", {last_col, 0, .8}, {last_col, 2, .9}, true,
       Selected{last_col, 0, last_col, 2, true}},
      {"rectangle at a row's start does not wrap", {0, 3, .2}, {0, 1, .1}, true, Selected{0, 3, 0, 1, true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(drag(c.from, c.to, c.alt), c.selected) << c.reason;
  }
}

TEST_F(DragTest, PositionsOutsideTheGridCountAsItsEdges) {
  // Left of the padding is the first pixel of the first column: 0%.
  press({0, 1, .1});
  s.surface->mouse.click_x = -25;
  ASSERT_TRUE(s.surface->dragSelection(s.at(0, 1), -25));
  EXPECT_EQ(selected(), std::nullopt) << "0% to 0% of the same cell";
  // Right of the grid is its last pixel: the cell counts whole.
  EXPECT_EQ(drag({4, 1, .1}, {last_col, 1, 0}), (Selected{4, 1, last_col - 1, 1}));
  press({4, 1, .1});
  ASSERT_TRUE(s.surface->dragSelection(s.at(last_col, 1), 10'000));
  EXPECT_EQ(selected(), (Selected{4, 1, last_col, 1}));
}

TEST_F(DragTest, SizesThatLeaveNoCellSelectNothing) {
  s.surface->size.padding_left = s.surface->size.padding_right = 1'000;
  // The paddings leave no pixel: one column of the grid counts, whose every position is its first pixel.
  EXPECT_EQ(drag({5, 1, .9}, {7, 1, .9}), (Selected{5, 1, 6, 1}));
  s.surface->size.cell_width = 0;
  EXPECT_EQ(drag({5, 1, .2}, {7, 1, .9}), std::nullopt);
}

TEST_F(DragTest, WithoutAClickPinNothingChanges) {
  ASSERT_TRUE(s.screen().select(terminal::Selection::untracked(s.at(0, 3), s.at(1, 3), false)));
  ASSERT_TRUE(s.surface->dragSelection(s.at(4, 1), pixelOf({4, 1, .9})));
  EXPECT_EQ(selected(), (Selected{0, 3, 1, 3}));
}

// A reset frees the alternate screen under a click pin; a screen made later
// may take its address. The pin is dropped without touching freed memory.
TEST_F(DragTest, AClickPinOnAScreenThatIsGoneIsDropped) {
  s.feed("\x1b[?1049h");
  press({3, 1, .1});
  s.surface->terminal.fullReset();
  s.feed("\x1b[?1049h");
  EXPECT_EQ(s.surface->mouse.clickPin(), nullptr);
  ASSERT_TRUE(s.surface->dragSelection(s.at(6, 1), pixelOf({6, 1, .9})));
  EXPECT_EQ(selected(), std::nullopt);
  // A click pin on a screen that exists but is not active waits.
  press({3, 1, .1});
  s.feed("\x1b[?1049l");
  EXPECT_EQ(s.surface->mouse.clickPin(), nullptr);
  s.feed("\x1b[?1049h");
  EXPECT_NE(s.surface->mouse.clickPin(), nullptr);
}

// The surface goes with a click pin whose screen is gone.
TEST(Drag, ASurfaceGoesWithAClickPinOnAScreenThatIsGone) {
  TestSurface s(cols, 4);
  s.feed("\x1b[?1049h");
  ASSERT_TRUE(s.surface->mouse.setClickPin(s.at(1, 1)));
  s.surface->terminal.fullReset();
}

}  // namespace
}  // namespace nimbrel::surface
