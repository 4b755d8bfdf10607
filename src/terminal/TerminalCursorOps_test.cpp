// Cursor moves, positioning, tab stops and margins, as tables run on a
// small terminal and on one whose active area spans pages.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "terminal/TestPrint.h"

namespace nimbrel::terminal {
namespace {

// A row, a column and a count cannot stand in for one another, nor can bare
// numbers, braced or not, stand in for any of them.
template <class T>
concept TakesBracedNumbers = requires(T& t) { t.setCursorPos({1}, {1}); };
static_assert(std::is_invocable_v<decltype(&Terminal::setCursorPos), Terminal&, grid::Row, grid::Column>);
static_assert(!std::is_invocable_v<decltype(&Terminal::setCursorPos), Terminal&, grid::Column, grid::Row>);
static_assert(!std::is_invocable_v<decltype(&Terminal::setCursorPos), Terminal&, int, int>);
// A braced list has no type, so std::is_invocable cannot be asked about it and the concept has to
// try the call itself. It holds as long as neither a row nor a column can be built implicitly from
// a number.
static_assert(!TakesBracedNumbers<Terminal>);
static_assert(!std::is_invocable_v<decltype(&Terminal::cursorUp), Terminal&, grid::Row>);
static_assert(!std::is_invocable_v<decltype(&Terminal::cursorLeft), Terminal&, grid::Column>);
static_assert(!std::is_invocable_v<decltype(&Terminal::cursorRight), Terminal&, int>);

struct Size {
  std::uint16_t cols;
  std::uint16_t rows;
};
// 1000 columns put 47 rows in a page: 60 rows span two pages.
constexpr Size sizes[] = {{80, 24}, {1000, 60}};

Terminal makeTerminal(Size size) { return *Terminal::init(heapAllocator(), {.cols = size.cols, .rows = size.rows}); }

// A position counted from the screen's end when negative: -1 is the last.
std::uint16_t resolve(int value, std::uint16_t size) { return std::uint16_t(value < 0 ? size + value : value); }

// One table entry: setup prepares the terminal, the cursor is placed at (x, y) with the given
// pending_wrap, then op runs. Coordinates count from 0, and negative ones go through resolve, so
// an entry fits both sizes: a y of -1 is row 23 on the small terminal and row 59 on the large one.
struct MoveCase {
  std::string name;
  std::function<void(Terminal&)> setup;
  int x;
  int y;
  bool pending_wrap;
  std::function<void(Terminal&)> op;
  int expected_x;
  int expected_y;
  // An entry whose operation must leave the flag set says so with a final true; leaving it out
  // demands that the flag is clear afterwards.
  bool expected_pending_wrap = false;
};

// Writes the region straight into the terminal, counted from 0 with both ends included. A bottom
// or right of 0 stands for the last row or column, so {.top = 10} on 80x24 gives rows 10 to 23 and
// columns 0 to 79. A region that really ends at row 0 or column 0 cannot be asked for here.
void margins(Terminal& t, ScrollingRegion region) {
  t.scrolling_region = {region.top, region.bottom == 0 ? std::uint16_t(t.rows - 1u) : region.bottom, region.left,
                        region.right == 0 ? std::uint16_t(t.cols - 1u) : region.right};
}
void none(Terminal&) {}
// The mode is captured by value because the returned function is kept in the static case table,
// long after this call has ended.
auto withMode(Mode mode) {
  return [mode](Terminal& t) { t.modes.set(mode, true); };
}
// Row y - 1 soft-wraps into row y.
void softWrapAbove(Terminal& t, std::uint16_t y) {
  // Needs y to be at least 1. The pin finds the page that holds the row and the row's index within
  // it, which differs from the screen row once the active area spans pages.
  const Pin pin = *t.screen().pages.pin({point::Tag::active, 0, std::uint32_t(y - 1u)});
  pin.node->page.getRow(pin.y).setWrap(true);
}
void reverseWrap(Terminal& t) { t.modes.set(Mode::reverse_wrap, true); }

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. Expected positions count from 0, while the arguments of setCursorPos and the margin
// setters count from 1.
const std::vector<MoveCase>& moveCases() {
  static const std::vector<MoveCase> cases = {
      {"CR right of left margin goes to it", [](Terminal& t) { margins(t, {.left = 10, .right = 40}); }, 15, 3,
       true, [](Terminal& t) { t.carriageReturn(); }, 10, 3},
      {"CR left of left margin goes to column 0", [](Terminal& t) { margins(t, {.left = 10, .right = 40}); }, 5, 3,
       false, [](Terminal& t) { t.carriageReturn(); }, 0, 3},
      {"CR in origin mode goes to left margin",
       [](Terminal& t) {
         // The start at column 5 lies left of the margin, as in the case above that ends at column
         // 0. Origin mode is the only difference, and it turns the result into column 10.
         margins(t, {.left = 10, .right = 40});
         t.modes.set(Mode::origin, true);
       },
       5, 3, false, [](Terminal& t) { t.carriageReturn(); }, 10, 3},
      {"CUD 0 moves one row", none, 4, 2, true, [](Terminal& t) { t.cursorDown(grid::Count(0)); }, 4, 3},
      {"CUD stops at bottom margin", [](Terminal& t) { margins(t, {.bottom = 10}); }, 4, 2, false,
       [](Terminal& t) { t.cursorDown(grid::Count(100)); }, 4, 10},
      {"CUD below bottom margin stops at last row", [](Terminal& t) { margins(t, {.bottom = 10}); }, 4, 12, false,
       [](Terminal& t) { t.cursorDown(grid::Count(999)); }, 4, -1},
      {"CUD across a page boundary", none, 7, 20, false, [](Terminal& t) { t.cursorDown(grid::Count(999)); }, 7, -1},
      {"CUF clamps at right margin and clears pending wrap", [](Terminal& t) { margins(t, {.right = 79}); }, 75, 0,
       true, [](Terminal& t) { t.cursorRight(grid::Count(100)); }, 79, 0},
      {"CUF 0 moves one column", none, 3, 0, false, [](Terminal& t) { t.cursorRight(grid::Count(0)); }, 4, 0},
      {"CUU from above top margin stops at row 0", [](Terminal& t) { margins(t, {.top = 10}); }, 2, 3, false,
       [](Terminal& t) { t.cursorUp(grid::Count(5)); }, 2, 0},
      {"CUU from below top margin stops at it", [](Terminal& t) { margins(t, {.top = 10}); }, 2, 12, true,
       [](Terminal& t) { t.cursorUp(grid::Count(5)); }, 2, 10},
      {"CUU across a page boundary", none, 9, -1, false, [](Terminal& t) { t.cursorUp(grid::Count(999)); }, 9, 0},
      {"CUB without wraparound stops at column 0",
       [](Terminal& t) {
         // Three steps back from column 1 would pass the left edge. With wraparound off the cursor
         // has to stop at column 0 of its own row, even though reverse wrap is on.
         t.modes.set(Mode::wraparound, false);
         reverseWrap(t);
       },
       1, 2, true, [](Terminal& t) { t.cursorLeft(grid::Count(3)); }, 0, 2},
      {"CUB ignores left margin without reverse wrap", [](Terminal& t) { margins(t, {.left = 5, .right = 40}); },
       7, 2, false, [](Terminal& t) { t.cursorLeft(grid::Count(5)); }, 2, 2},
      {"CUB reverse wraps into soft-wrapped row",
       [](Terminal& t) {
         // Row 4 is marked as continuing into row 5, so one step back from (0, 5) lands on the
         // last column of row 4. The next case starts at the same place without the mark and must
         // stay there.
         reverseWrap(t);
         softWrapAbove(t, 5);
       },
       0, 5, false, [](Terminal& t) { t.cursorLeft(grid::Count(1)); }, -1, 4},
      {"CUB reverse wrap stays before a hard line end", reverseWrap, 0, 5, false,
       [](Terminal& t) { t.cursorLeft(grid::Count(1)); }, 0, 5},
      {"CUB reverse wraps across a page boundary",
       [](Terminal& t) {
         // On 60 rows the cursor starts at (1, 48), and rows 46 and 47 are marked as wrapping. Of
         // the 1002 steps, one reaches column 0, one goes to column 999 of row 47, 999 reach its
         // column 0, and the last lands on column 999 of row 46. Row 46 is the last of the first
         // page, so that step crosses the boundary.
         reverseWrap(t);
         softWrapAbove(t, t.rows - 13u);
         softWrapAbove(t, t.rows - 12u);
       },
       1, -12, false, [](Terminal& t) { t.cursorLeft(grid::Count(2 + t.cols)); }, -1, -14},
      {"CUB with pending wrap only clears it", reverseWrap, 9, 5, true,
       [](Terminal& t) { t.cursorLeft(grid::Count(1)); }, 9, 5},
      {"CUB extended wraps from top margin to bottom-right",
       [](Terminal& t) {
         // No row is marked as soft-wrapped here: the extended mode wraps regardless. From column
         // 0 of the top margin, row 2, one step back continues at the last column of the bottom
         // margin, row 8.
         t.modes.set(Mode::reverse_wrap_extended, true);
         margins(t, {.top = 2, .bottom = 8});
       },
       0, 2, false, [](Terminal& t) { t.cursorLeft(grid::Count(1)); }, -1, 8},
      {"CUB extended wraps into any row above", withMode(Mode::reverse_wrap_extended), 0, 5, false,
       [](Terminal& t) { t.cursorLeft(grid::Count(3)); }, -3, 4},
      {"CUB extended stops at row 0 above the top margin",
       [](Terminal& t) {
         // The cursor starts above the top margin, so it never meets that margin on its way back.
         // Nine steps from column 2 of row 0 run out of screen and end at (0, 0) instead of going
         // round to the bottom.
         t.modes.set(Mode::reverse_wrap_extended, true);
         margins(t, {.top = 2});
       },
       2, 0, false,
       [](Terminal& t) { t.cursorLeft(grid::Count(9)); }, 0, 0},
      {"CUP 0;0 goes to top-left", none, 9, 9, true,
       [](Terminal& t) { t.setCursorPos(grid::Row(0), grid::Column(0)); }, 0, 0},
      {"CUP 9999;9999 goes to bottom-right", none, 0, 0, false,
       [](Terminal& t) { t.setCursorPos(grid::Row(9999), grid::Column(9999)); }, -1, -1},
      {"CUP in origin mode is relative to margins",
       [](Terminal& t) {
         // Row 2 and column 2 count from 1 at the margins' corner: 3 + 1 gives row 4 and 4 + 1
         // gives column 5.
         margins(t, {.top = 3, .bottom = 9, .left = 4, .right = 30});
         t.modes.set(Mode::origin, true);
       },
       0, 0, false, [](Terminal& t) { t.setCursorPos(grid::Row(2), grid::Column(2)); }, 5, 4},
      {"CUP in origin mode clamps to margins",
       [](Terminal& t) {
         // Both margins are included in the region, so an oversized position ends on right margin
         // 30 and bottom margin 9, not one short of them.
         margins(t, {.top = 3, .bottom = 9, .left = 4, .right = 30});
         t.modes.set(Mode::origin, true);
       },
       0, 0, false, [](Terminal& t) { t.setCursorPos(grid::Row(999), grid::Column(999)); }, 30, 9},
      {"CUP within the row", none, 3, 7, true,
       [](Terminal& t) { t.setCursorPos(grid::Row(8), grid::Column(20)); }, 19, 7},
      {"RI off the top margin moves up", none, 3, 7, true, [](Terminal& t) { t.reverseIndex(); }, 3, 6},
      {"RI outside left/right margins on top row is cursor up",
       [](Terminal& t) {
         // The cursor is on the top margin but at column 3, left of the left margin at 10. Cursor
         // up stops at the top margin, so the expected row is still 5.
         t.modes.set(Mode::enable_left_and_right_margin, true);
         margins(t, {.top = 5, .left = 10, .right = 20});
       },
       3, 5, false, [](Terminal& t) { t.reverseIndex(); }, 3, 5},
      {"RI on the top margin keeps the cursor and pending wrap", none, 6, 0, true,
       [](Terminal& t) { t.reverseIndex(); }, 6, 0, true},
      {"SD keeps the cursor and pending wrap", none, 6, 9, true, [](Terminal& t) { t.scrollDown(3); }, 6, 9, true},
      {"DECSTBM homes the cursor", none, 6, 9, true, [](Terminal& t) { t.setTopAndBottomMargin(3, 10); }, 0, 0},
      {"DECSTBM homes to the margin in origin mode", withMode(Mode::origin), 6, 9, false,
       [](Terminal& t) { t.setTopAndBottomMargin(3, 10); }, 0, 2},
      {"DECSTBM 5;5 is ignored", none, 6, 9, true, [](Terminal& t) { t.setTopAndBottomMargin(5, 5); }, 6, 9, true},
      {"DECSLRM without its mode is ignored", none, 6, 9, false,
       [](Terminal& t) { t.setLeftAndRightMargin(3, 10); }, 6, 9},
  };
  return cases;
}

class CursorMove : public ::testing::TestWithParam<std::tuple<Size, MoveCase>> {};

TEST_P(CursorMove, EndsWhereExpected) {
  const auto& [size, c] = GetParam();
  Terminal terminal = makeTerminal(size);
  // Setup comes before the cursor is placed, so whatever it does to the cursor is overwritten and
  // the operation starts from the position in the table.
  c.setup(terminal);
  moveCursor(terminal, resolve(c.x, size.cols), resolve(c.y, size.rows));
  // Set by hand after the move, so that the flag has the table's value whatever the move left.
  // This also allows a pending wrap away from the last column, as in the entries starting at
  // column 9.
  terminal.screen().cursor.pending_wrap = c.pending_wrap;
  // Checked before the operation as well, so that a screen damaged by the setup is not blamed on
  // the operation under test.
  ASSERT_SCREEN_INTACT(terminal.screen());
  c.op(terminal);
  ASSERT_SCREEN_INTACT(terminal.screen());
  const Screen::Cursor& cursor = terminal.screen().cursor;
  EXPECT_EQ(cursor.x, resolve(c.expected_x, size.cols));
  EXPECT_EQ(cursor.y, resolve(c.expected_y, size.rows));
  EXPECT_EQ(cursor.pending_wrap, c.expected_pending_wrap);
}

INSTANTIATE_TEST_SUITE_P(Tables, CursorMove, ::testing::Combine(::testing::ValuesIn(sizes), ::testing::ValuesIn(moveCases())),
                         [](const auto& info) {
                           // The width leads the name because every case runs once for each size,
                           // and gtest needs the two instances to have different names.
                           return fmt::format("{}_{}", std::get<0>(info.param).cols,
                                              caseName(std::get<1>(info.param).name));
                         });

// Returns the columns that have a stop, counted from 0 and in ascending order, so the result can
// be compared with a plain list.
std::vector<std::uint16_t> stops(const Terminal& terminal) {
  std::vector<std::uint16_t> found;
  for (std::uint16_t x = 0; x < terminal.cols; ++x) {
    if (terminal.tabstops.get(x)) found.push_back(x);
  }
  return found;
}

TEST(TabStops, ResetSetsEveryEighthColumnBeforeTheLast) {
  // The last column gets no stop of its own: with 9 columns, column 8 is the last and the list is
  // empty, while with 10 columns it is not the last and has one.
  const struct {
    std::uint16_t cols;
    std::vector<std::uint16_t> expected;
  } cases[] = {{80, {8, 16, 24, 32, 40, 48, 56, 64, 72}}, {10, {8}}, {9, {}}};
  for (const auto& c : cases) {
    Terminal terminal = *Terminal::init(heapAllocator(), {.cols = c.cols, .rows = 5});
    moveCursor(terminal, 3, 0);
    // Column 3 is not a multiple of 8, so this stop is in no expected list. It shows that the
    // reset removes old stops as well as setting the regular ones.
    terminal.tabSet();
    terminal.tabReset();
    EXPECT_EQ(stops(terminal), c.expected) << c.cols;
  }
}

TEST(TabStops, SetAndClearAtTheCursorInlineAndBeyond) {
  Terminal terminal = makeTerminal({1000, 60});
  for (const std::uint16_t x : {3, 511, 512, 600, 999}) {
    moveCursor(terminal, x, 0);
    terminal.tabSet();
    EXPECT_TRUE(terminal.tabstops.get(x)) << x;
    terminal.tabClearCurrent();
    EXPECT_FALSE(terminal.tabstops.get(x)) << x;
    terminal.tabClearCurrent();  // a column without a stop keeps none
    EXPECT_FALSE(terminal.tabstops.get(x)) << x;
  }
  // 600 is a multiple of 8, so its default stop was there until the loop cleared it. Setting it
  // again must affect that column alone: 601 stays without a stop and 592, which the loop did not
  // visit, keeps its own.
  moveCursor(terminal, 600, 0);
  terminal.tabSet();
  EXPECT_TRUE(terminal.tabstops.get(600));
  EXPECT_FALSE(terminal.tabstops.get(601));
  EXPECT_TRUE(terminal.tabstops.get(592));  // a default stop left alone
}

TEST(Margins, TopAndBottomTable) {
  // The arguments count from 1 and the region from 0, with both ends included: 3;10 becomes rows 2
  // to 9. A bottom of 0 means the last row. Refused pairs leave the full region that the new
  // terminal started with.
  const struct {
    std::uint16_t top, bottom;
    std::uint16_t expected_top, expected_bottom;
  } cases[] = {
      {5, 5, 0, 23},    // the top must lie above the bottom
      {10, 5, 0, 23},
      {0, 0, 0, 23},    // defaults: the full screen
      {3, 10, 2, 9},
      {3, 999, 2, 23},  // the bottom is clamped to the screen
  };
  for (const auto& c : cases) {
    Terminal terminal = makeTerminal({80, 24});
    terminal.setTopAndBottomMargin(c.top, c.bottom);
    EXPECT_EQ(terminal.scrolling_region.top, c.expected_top) << c.top << ";" << c.bottom;
    EXPECT_EQ(terminal.scrolling_region.bottom, c.expected_bottom) << c.top << ";" << c.bottom;
    EXPECT_SCREEN_INTACT(terminal.screen());
  }
}

TEST(Margins, LeftAndRightNeedTheirMode) {
  Terminal terminal = makeTerminal({80, 24});
  terminal.setLeftAndRightMargin(3, 10);
  EXPECT_EQ(terminal.scrolling_region, (ScrollingRegion{0, 23, 0, 79}));
  terminal.modes.set(Mode::enable_left_and_right_margin, true);
  terminal.setLeftAndRightMargin(3, 10);
  EXPECT_EQ(terminal.scrolling_region, (ScrollingRegion{0, 23, 2, 9}));
  // The earlier margins are narrower than the screen on purpose: a refused pair must keep columns
  // 2 to 9, which a reset to the full width would not.
  terminal.setLeftAndRightMargin(10, 10);
  EXPECT_EQ(terminal.scrolling_region, (ScrollingRegion{0, 23, 2, 9}));
  // Zeros ask for the defaults, so unlike the refused pair above they do change the region, back
  // to columns 0 to 79.
  terminal.setLeftAndRightMargin(0, 0);
  EXPECT_EQ(terminal.scrolling_region, (ScrollingRegion{0, 23, 0, 79}));
}

TEST(SaveCursorOrResetLeftRight, ResetsMarginsWithTheirModeElseSavesTheCursor) {
  Terminal terminal = makeTerminal({80, 24});
  terminal.modes.set(Mode::enable_left_and_right_margin, true);
  // Narrow margins have to be in place first, or the reset to columns 0 to 79 would change nothing
  // that the test could see.
  terminal.setLeftAndRightMargin(3, 10);
  moveCursor(terminal, 5, 5);
  terminal.saveCursorOrResetLeftRight();
  EXPECT_EQ(terminal.scrolling_region, (ScrollingRegion{0, 23, 0, 79}));
  EXPECT_FALSE(terminal.screen().saved_cursor.has_value());

  terminal.modes.set(Mode::enable_left_and_right_margin, false);
  // Changed before saving so that the saved state is shown to hold the character set as well as
  // the position.
  terminal.screen().cursor.charset.gl = CharsetSlot::g1;
  moveCursor(terminal, 7, 6);
  terminal.saveCursorOrResetLeftRight();
  // An assert rather than an expect, because the lines below read through the optional and must
  // not run when it is empty.
  ASSERT_TRUE(terminal.screen().saved_cursor.has_value());
  EXPECT_EQ(terminal.screen().saved_cursor->x, 7);
  EXPECT_EQ(terminal.screen().saved_cursor->y, 6);
  EXPECT_EQ(terminal.screen().saved_cursor->charset.gl, CharsetSlot::g1);
}

}  // namespace
}  // namespace nimbrel::terminal
