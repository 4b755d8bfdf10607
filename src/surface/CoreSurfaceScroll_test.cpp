/*
 * Sends wheel and trackpad deltas through scrollCallback and checks which of three ways they go:
 * moving the viewport, wheel reports, or arrow keys. Escape sequences fed beforehand choose the
 * way by setting the terminal's modes. A Scroller holds the surface with known cells, scrollback
 * and pointer position, and its helpers read back the queued writes, the viewport's offset, the
 * selection and the pixels carried over to the next scroll. Further tests cover read-only
 * surfaces, a failing allocator and the hidden pointer.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "support/TestAllocators.h"
#include "surface/TestMouse.h"
#include "surface/TestSurface.h"
#include "surface/TestWrites.h"

namespace nimbrel::surface {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Unpadded cells of 10 × 20 pixels.
constexpr testing::CellGrid grid{.cols = 20, .rows = 5, .cell_width = 10, .cell_height = 20, .padding = 0};

std::string times(std::string_view bytes, std::size_t count) {
  std::string repeated;
  for (std::size_t i = 0; i < count; ++i) repeated += bytes;
  return repeated;
}

// A surface of 20 × 5 cells showing the last of 20 lines, 16 rows of them
// in the scrollback, with the pointer over cell (4, 2).
struct Scroller {
  explicit Scroller(std::vector<std::string_view> arguments = {}, Allocator& allocator = heapAllocator())
      : s(grid.cols, grid.rows, std::move(arguments), allocator) {
    // Row and column steps are worked out from this cell size, so 20 pixels make a row and 10 a
    // column.
    s.surface->size = grid.size();
    // Each line ends in a line feed, so the cursor stands on a 21st row; 5 rows are on the screen
    // and 21 - 5 = 16 above it.
    for (int line = 0; line < 20; ++line) s.feed(fmt::format("line {}\r\n", line));
    // Reports count cells from one, so this cell appears in them as 5;3.
    s.surface->mouse.position = grid.middleOf(4, 2);
  }

  void scroll(ScrollDelta delta) { ASSERT_TRUE(s.surface->scrollCallback(delta)); }

  // The bytes of each write queued since the last call, one per message.
  std::vector<std::string> writes() {
    // Empties the mailbox, so a second call sees just what was queued in between. The bytes are
    // taken out before the message is disposed of.
    std::vector<std::string> bytes;
    while (const std::optional<termio::IoMessage> message = s.surface->io_mailbox.pop()) {
      bytes.push_back(testing::writtenBy(*message));
      termio::dispose(*message);
    }
    return bytes;
  }

  // How many rows the viewport shows above the active area.
  std::uint32_t rowsUp() {
    // The top row of an area, counted from the top of the scrollback. With the active area at row
    // 16 and the viewport at row 13, rowsUp gives 3.
    const auto row = [&](terminal::point::Tag tag) {
      const terminal::Pin top = *s.screen().pages.pin({tag, 0, 0});
      return s.screen().pages.pointFromPin(terminal::point::Tag::screen, top)->y;
    };
    return row(terminal::point::Tag::active) - row(terminal::point::Tag::viewport);
  }

  void selectFirstWord() {
    ASSERT_TRUE(s.screen().select(terminal::Selection::untracked(s.at(0, 0), s.at(3, 0), false)));
  }
  bool selected() { return s.screen().selection().has_value(); }

  double remainderY() const { return s.surface->mouse.scroll_remainder_y; }

  TestSurface s;
};

// A notch is three rows here, and 0.3 of one moves as far as a full one. Notches leave no
// remainder, unlike precise pixels.
TEST(Scroll, ANotchScrollsTheViewportThreeRowsAndAPartOfOneCountsWhole) {
  Scroller r;
  r.scroll({.y = 1});
  EXPECT_EQ(r.rowsUp(), 3u);
  r.scroll({.y = 0.3});
  EXPECT_EQ(r.rowsUp(), 6u);
  r.scroll({.y = -1});
  EXPECT_EQ(r.rowsUp(), 3u);
  EXPECT_EQ(r.remainderY(), 0);
  EXPECT_THAT(r.writes(), IsEmpty());
}

// Two scrolls make 14 pixels, short of a 20-pixel row; the third makes 21, which is one row with 1
// pixel left.
TEST(Scroll, PrecisePixelsAddUpToARowAndKeepTheRest) {
  Scroller r;
  r.scroll({.y = 7, .precision = true});
  r.scroll({.y = 7, .precision = true});
  EXPECT_EQ(r.rowsUp(), 0u);
  EXPECT_EQ(r.remainderY(), 14);
  r.scroll({.y = 7, .precision = true});
  EXPECT_EQ(r.rowsUp(), 1u);
  EXPECT_EQ(r.remainderY(), 1);
}

// The remainder keeps the sign of the scroll: -45 pixels are two rows down, from 6 to 4, and -5
// left over.
TEST(Scroll, PixelsDownMoveTowardsNewerLinesByWholeRows) {
  Scroller r;
  r.scroll({.y = 2});
  ASSERT_EQ(r.rowsUp(), 6u);
  r.scroll({.y = -45, .precision = true});
  EXPECT_EQ(r.rowsUp(), 4u);
  EXPECT_EQ(r.remainderY(), -5);
}

// Buttons four to seven are coded 64 to 67: up, down, then the two horizontal directions. A notch
// up gives three reports, as the row multiplier applies, while 2.5 across gives three by rounding,
// and 1 across gives one. Rows come before columns in the shared write.
TEST(Scroll, AProgramTakingTheMouseGetsTheNotchesAsOneWriteOfWheelReports) {
  struct Case {
    ScrollDelta delta;
    std::string bytes;
  };
  const Case cases[] = {
      {{.y = 1}, times("\x1b[<64;5;3M", 3)},
      {{.y = -1}, times("\x1b[<65;5;3M", 3)},
      {{.x = 2.5}, times("\x1b[<66;5;3M", 3)},
      {{.x = -2.5}, times("\x1b[<67;5;3M", 3)},
      {{.x = 1, .y = 0.5}, times("\x1b[<64;5;3M", 3) + "\x1b[<66;5;3M"},
      {{.x = 9, .y = -7, .precision = true}, ""},
  };
  for (const Case& c : cases) {
    Scroller r;
    // Mode 1000 reports button presses and 1006 picks the form that starts with "\x1b[<".
    r.s.feed("\x1b[?1000h\x1b[?1006h");
    r.selectFirstWord();
    r.scroll(c.delta);
    if (c.bytes.empty()) {
      EXPECT_THAT(r.writes(), IsEmpty());
    } else {
      EXPECT_THAT(r.writes(), ElementsAre(c.bytes)) << c.delta.x << ", " << c.delta.y;
    }
    // Holds for the last case too, where 9 and 7 pixels fill neither a column nor a row: the
    // selection is cleared before the steps are looked at.
    EXPECT_FALSE(r.selected());
    EXPECT_EQ(r.rowsUp(), 0u);
  }
}

// The surface's own switch outweighs the program's mode, so the scroll takes the viewport path,
// which leaves the selection alone and ignores columns.
TEST(Scroll, WithMouseReportingOffAReportingProgramsViewportScrolls) {
  Scroller r;
  r.s.feed("\x1b[?1000h");
  r.s.surface->mouse_reporting = false;
  r.selectFirstWord();
  r.scroll({.x = 3, .y = 1});
  EXPECT_THAT(r.writes(), IsEmpty());
  EXPECT_EQ(r.rowsUp(), 3u);
  EXPECT_TRUE(r.selected());
}

// Three notches and 25 pixels do amount to columns, but the column count is used for wheel reports
// alone.
TEST(Scroll, HorizontalScrollWithoutReportsDoesNothing) {
  Scroller r;
  r.scroll({.x = 3});
  r.scroll({.x = 25, .precision = true});
  EXPECT_THAT(r.writes(), IsEmpty());
  EXPECT_EQ(r.rowsUp(), 0u);
}

// Mode 1 (cursor keys) changes the arrows from "\x1b[" to "\x1bO". Columns add nothing: 4 across
// with 1 up is still three arrows.
TEST(Scroll, OnTheAlternateScreenRowsBecomeOneWriteOfArrows) {
  struct Case {
    const char* modes;
    ScrollDelta delta;
    std::string bytes;
  };
  const Case cases[] = {
      {"", {.y = 1}, times("\x1b[A", 3)},
      {"\x1b[?1h", {.y = 1}, times("\x1bOA", 3)},
      {"", {.y = -1}, times("\x1b[B", 3)},
      {"\x1b[?1h", {.y = -0.2}, times("\x1bOB", 3)},
      {"", {.x = 4, .y = 1}, times("\x1b[A", 3)},
      // A program taking the mouse hears of the wheel instead.
      {"\x1b[?1000h\x1b[?1006h", {.y = 1}, times("\x1b[<64;5;3M", 3)},
  };
  for (const Case& c : cases) {
    Scroller r;
    // 1049 switches to the alternate screen and 1007 asks for arrows in place of scrolling; the
    // case's own modes come on top.
    r.s.feed("\x1b[?1049h\x1b[?1007h");
    r.s.feed(c.modes);
    r.selectFirstWord();
    r.scroll(c.delta);
    EXPECT_THAT(r.writes(), ElementsAre(c.bytes)) << c.modes;
    EXPECT_FALSE(r.selected());
  }
}

// On the alternate screen without mode 1007 the scroll falls through to the viewport path, which
// queues no bytes.
TEST(Scroll, WithoutAlternateScrollTheAlternateScreenWritesNothing) {
  Scroller r;
  r.s.feed("\x1b[?1049h");
  r.scroll({.y = 1});
  EXPECT_THAT(r.writes(), IsEmpty());
}

// 7 pixels are less than a row, and the arrow path returns before it clears the selection. The
// reporting path differs: it clears even without a step.
TEST(Scroll, NoRowsOnTheAlternateScreenWriteNothingAndKeepTheSelection) {
  Scroller r;
  r.s.feed("\x1b[?1049h\x1b[?1007h");
  r.selectFirstWord();
  r.scroll({.y = 7, .precision = true});
  EXPECT_THAT(r.writes(), IsEmpty());
  EXPECT_TRUE(r.selected());
}

// The first modes lead to arrows, the second to reports. Both paths clear the selection before
// queueRuns finds the surface read-only and queues nothing.
TEST(Scroll, ReadOnlyWritesNoArrowsNorReportsButClearsTheSelection) {
  for (const char* modes : {"\x1b[?1049h\x1b[?1007h", "\x1b[?1000h"}) {
    Scroller r;
    r.s.feed(modes);
    r.s.surface->readonly = true;
    r.selectFirstWord();
    r.scroll({.y = 1});
    EXPECT_THAT(r.writes(), IsEmpty());
    EXPECT_FALSE(r.selected());
  }
}

// The largest multiplier makes ten thousand arrows of one notch: one message.
TEST(Scroll, ALargeMultiplierStillQueuesOneWrite) {
  // One notch becomes 10000 arrows of 3 bytes, 30000 bytes in a single message.
  Scroller r({"--mouse-scroll-multiplier=discrete:10000"});
  r.s.feed("\x1b[?1049h\x1b[?1007h");
  r.scroll({.y = 1});
  EXPECT_THAT(r.writes(), ElementsAre(times("\x1b[A", 10000)));
}

TEST(Scroll, AWriteThatCannotBeHadFailsWithTheRemainderKept) {
  nimbrel::testing::SwitchedAllocator allocator;
  {
    Scroller r({"--mouse-scroll-multiplier=precision:10000"}, allocator);
    r.s.feed("\x1b[?1049h\x1b[?1007h");
    // Switched on after the setup, which needs the allocator to work.
    allocator.failing = true;
    // 312.5 pixels: 15 arrows, too many to travel inline.
    EXPECT_EQ(r.s.surface->scrollCallback({.y = 0.03125, .precision = true}).error(), Error::OutOfMemory);
    EXPECT_THAT(r.writes(), IsEmpty());
    // 0.03125 × 10000 = 312.5 pixels, or 15 rows of 20 with 12.5 left. The callback stores the
    // remainder before it builds the write, so the failure does not undo it.
    EXPECT_EQ(r.remainderY(), 12.5);
    allocator.failing = false;
  }
}

TEST(Scroll, AHiddenPointerIsShownAgain) {
  Scroller r;
  r.s.surface->mouse.hidden = true;
  r.scroll({.y = 1});
  EXPECT_FALSE(r.s.surface->mouse.hidden);
  const auto shown = r.s.runtime.actionsTagged(NIMBREL_ACTION_MOUSE_VISIBILITY);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].action.action.mouse_visibility, NIMBREL_MOUSE_VISIBLE);
  r.scroll({.y = 1});
  // Still one: the first scroll cleared the hidden flag, so the second has nothing to announce.
  EXPECT_EQ(r.s.runtime.actionsTagged(NIMBREL_ACTION_MOUSE_VISIBILITY).size(), 1u);
}

}  // namespace
}  // namespace nimbrel::surface
