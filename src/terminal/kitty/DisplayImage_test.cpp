/*
 * Checks where a placement lands, where the cursor goes afterwards and what reply the client gets.
 * Each test uploads an image to a new GraphicsTerminal, places it, and then reads the cursor, the
 * placement map or the pinned cell. A pinned placement takes the cursor's cell, so the cursor has
 * to be set before the placing. The last two tests print many lines afterwards to see what becomes
 * of the pin.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "terminal/TestScreen.h"
#include "terminal/kitty/TestGraphics.h"

namespace nimbrel::terminal::kitty::graphics {
namespace {

using ::testing::ElementsAre;
using namespace graphics::testing;

// On a 10 × 20 cell screen of 100 × 400 pixels (cells of 10 × 20 pixels):
// where the cursor ends after placing an image from a cell.
struct MoveCase {
  const char* reason;
  std::uint32_t width, height;  // the image's pixels
  Display display;
  std::uint16_t x, y;              // the cursor before
  std::uint16_t end_x, end_y;      // and after
};

class CursorMovement : public ::testing::TestWithParam<MoveCase> {};

TEST_P(CursorMovement, EndsRightOfTheImageOnItsLastRow) {
  const MoveCase& row = GetParam();
  GraphicsTerminal t(heapAllocator());
  ASSERT_TRUE(t.send(grayImage(row.width, row.height, 1)));
  t.cursorTo(row.x, row.y);
  Display display = row.display;
  display.image_id = 1;
  EXPECT_EQ(t.place(display), (Response{"OK", 1, 0, display.placement_id}));
  const Screen& screen = t.terminal.screen();
  EXPECT_EQ(screen.cursor.x, row.end_x);
  EXPECT_EQ(screen.cursor.y, row.end_y);
  const Placement& placement = t.storage().placements().begin()->second;
  EXPECT_EQ(placement.isVirtual(), display.virtual_placement);
  // The pin was taken before the cursor moved, so it must give the starting cell, not the end one;
  // a virtual placement has no pin to read.
  if (!placement.isVirtual()) {
    EXPECT_EQ(*screen.pages.pointFromPin(point::Tag::active, *placement.pin),
              (point::Point{point::Tag::active, row.x, row.y}));
  }
  EXPECT_SCREEN_INTACT(screen);
}

// In the first row 45 pixels need 3 cells of 20 and 25 pixels 3 cells of 10. From x 3, y 2 three
// line feeds reach row 5, which read as one-based is zero-based row 4, and 3 + 3 gives column 6.
// With the offset, 25 + 6 = 31 pixels take 4 columns and 45 + 16 = 61 take 4 rows, hence the end
// at 4, 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, CursorMovement,
    ::testing::Values(
        MoveCase{"45 pixels high: 3 line feeds; 25 wide: 3 columns", 25, 45, {}, 3, 2, 6, 4},
        MoveCase{"c and r given: 2 line feeds, 4 columns", 25, 45, {.columns = 4, .rows = 2}, 3, 2, 7, 3},
        MoveCase{"r only: 40 pixels high, 120 wide: 12 columns, cut at the edge", 30, 10, {.rows = 2}, 0, 0, 9, 1},
        MoveCase{"C=1 leaves the cursor", 25, 45, {.cursor_movement = Display::CursorMovement::none}, 3, 2, 3, 2},
        MoveCase{"a virtual placement leaves the cursor", 25, 45, {.virtual_placement = true}, 3, 2, 3, 2},
        MoveCase{"the offset adds to the size", 25, 45, {.x_offset = 6, .y_offset = 16}, 0, 0, 4, 3}),
    [](const auto& info) { return "row" + std::to_string(info.index); });

// The image then takes no cells: no line feed, and the cursor does not climb
// a row as it would if its zero-based row were read as one-based.
TEST(Display, WithoutAPixelSizeTheCursorStays) {
  GraphicsTerminal t(heapAllocator());
  t.terminal.width_px = t.terminal.height_px = 0;
  ASSERT_TRUE(t.send(grayImage(25, 45, 1)));
  t.cursorTo(3, 2);
  EXPECT_EQ(t.place({.image_id = 1}).message, "OK");
  EXPECT_EQ(t.terminal.screen().cursor.x, 3);
  EXPECT_EQ(t.terminal.screen().cursor.y, 2);
}

TEST(Display, AHugeRowCountEndsAsThreeScreensDo) {
  const auto run = [](std::uint32_t rows) {
    auto t = std::make_unique<GraphicsTerminal>(heapAllocator(), 10, 20, 100'000);
    EXPECT_TRUE(t->send(grayImage(5, 5, 1)));
    EXPECT_TRUE(t->terminal.printString("top\nsecond"));
    t->cursorTo(2, 5);
    EXPECT_EQ(t->place({.image_id = 1, .columns = 1, .rows = rows}).message, "OK");
    return t;
  };
  // Both counts exceed the cap of 2 × 20 = 40 line feeds, so each run does 40 and ends on the same
  // screen; without the cap the first would loop up to four billion times.
  const auto huge = run(4'000'000'000u);
  const auto three = run(3 * 20);
  const Screen& a = huge->terminal.screen();
  const Screen& b = three->terminal.screen();
  EXPECT_EQ(a.cursor.x, b.cursor.x);
  EXPECT_EQ(a.cursor.y, b.cursor.y);
  for (std::uint16_t y = 0; y < 20; ++y) {
    for (std::uint16_t x = 0; x < 10; ++x) EXPECT_EQ(readActive(a, x, y), readActive(b, x, y)) << x << "," << y;
  }
}

TEST(Display, FindsImagesByNumberAndAnswersFailures) {
  GraphicsTerminal t(heapAllocator());
  ASSERT_TRUE(t.send(grayRow(4, 10, 3)));
  // The second upload with number 3 is the newer, so placing by number answers with id 11.
  ASSERT_TRUE(t.send(grayRow(4, 11, 3)));
  EXPECT_EQ(t.place({.image_number = 3, .placement_id = 2}), (Response{"OK", 11, 3, 2}));
  EXPECT_EQ(t.place({}), (Response{"EINVAL: image ID or number required"}));
  EXPECT_EQ(t.place({.image_id = 99, .placement_id = 4}), (Response{"ENOENT: image not found", 99, 0, 4}));
  EXPECT_EQ(t.place({.image_id = 10, .parent_id = 2, .virtual_placement = true}),
            (Response{"EINVAL: virtual placement cannot refer to a parent", 10}));
  EXPECT_THAT(t.placementNames(), ElementsAre("11/2"));
}

TEST(Display, AnExternalIdReplacesItsPlacementAndInternalIdsCount) {
  GraphicsTerminal t(heapAllocator());
  ASSERT_TRUE(t.send(grayRow(4, 1)));
  ASSERT_EQ(t.place({.image_id = 1, .placement_id = 7}).message, "OK");
  t.cursorTo(5, 5);
  ASSERT_EQ(t.place({.image_id = 1, .placement_id = 7}).message, "OK");
  ASSERT_EQ(t.place({.image_id = 1}).message, "OK");
  ASSERT_EQ(t.place({.image_id = 1}).message, "OK");
  // The second placing with id 7 has the same key and takes the first one's place, so there are
  // three entries, not four. The calls without an id take internal ids 0 and 1.
  EXPECT_THAT(t.placementNames(), ElementsAre("1#0", "1#1", "1/7"));
  const Placement& seven = t.storage().placements().at({1, 7, true});
  EXPECT_EQ(seven.pin->x, 5);
  EXPECT_EQ(t.storage().images().at(1).placements, 3u);
  EXPECT_SCREEN_INTACT(t.terminal.screen());
}

TEST(Display, PlacementsStayOnTheirTextThroughScrollingAndReflow) {
  GraphicsTerminal t(heapAllocator(), 10, 5, 1'000'000);
  ASSERT_TRUE(t.send(grayRow(4, 1)));
  ASSERT_TRUE(t.terminal.printString("ab\ncdXf"));
  t.cursorTo(2, 1);
  ASSERT_EQ(t.place({.image_id = 1, .cursor_movement = Display::CursorMovement::none}).message, "OK");
  // With 5 rows, 700 lines push the marked row far into the scrollback; the pin must still lead to
  // the X printed in column 2 of the second line.
  for (int i = 0; i < 700; ++i) ASSERT_TRUE(t.terminal.printString("\nline"));
  const Placement& placement = t.storage().placements().begin()->second;
  ASSERT_FALSE(placement.pin->garbage);
  const Pin pin = *placement.pin;
  EXPECT_EQ(readCell(pin.node->page, pin.y, pin.x).text, U"X");
  EXPECT_SCREEN_INTACT(t.terminal.screen());
}

TEST(Display, APlacementPrunedWithItsRowsHasNoRectangleAndGoesAtTheNextDeletion) {
  GraphicsTerminal t(heapAllocator(), 200, 5, 1);
  ASSERT_TRUE(t.send(grayRow(4, 1)));
  ASSERT_EQ(t.place({.image_id = 1, .cursor_movement = Display::CursorMovement::none}).message, "OK");
  for (int i = 0; i < 1500; ++i) ASSERT_TRUE(t.terminal.printString("\nline"));
  const Placement& placement = t.storage().placements().begin()->second;
  ASSERT_TRUE(placement.pin->garbage);
  EXPECT_EQ(placement.rect(t.storage().images().at(1).image, cellGeometry(t.terminal)), std::nullopt);
  // Nothing was placed at z 5, so the placement does not go by matching: a deletion also drops
  // placements whose pin has become garbage.
  deleteImages(t.terminal, {.kind = Delete::Kind::z_index, .z = 5});
  EXPECT_TRUE(t.storage().placements().empty());
  EXPECT_SCREEN_INTACT(t.terminal.screen());
}

}  // namespace
}  // namespace nimbrel::terminal::kitty::graphics
