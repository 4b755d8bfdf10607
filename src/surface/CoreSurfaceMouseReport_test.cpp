/*
 * Checks the exact bytes a surface queues for mouse events under the different reporting modes,
 * and when it queues none. A Reporter wraps one test surface: modes() feeds it escape sequences,
 * and send() puts the button state in place, calls sendMouseReport and drains the io mailbox, so
 * the returned string belongs to that event alone. Modes, button states and the last reported cell
 * stay on the surface between sends, so the order of sends within a test matters. The table test
 * therefore builds a new Reporter for each case.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/LogCapture.h"
#include "surface/TestMouse.h"
#include "surface/TestSurface.h"
#include "surface/TestWrites.h"

namespace nimbrel::surface {
namespace {

using input::MouseButton;
using input::MouseButtonState;
using enum MouseReportAction;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Cell = renderer::MouseState::Cell;

// More than 223 columns are needed to go past the X10 limit, and the padding lets a pixel position
// lie left of the first cell.
constexpr testing::CellGrid grid{.cols = 240, .rows = 12, .cell_width = 10, .cell_height = 20, .padding = 10};
constexpr double width = grid.size().screen_width;

constexpr const char* x10_line = "info(mouse_encode): X10 mouse format can only encode X/Y up to 223";

terminal::Coordinate::Surface middleOf(std::uint16_t column, std::uint32_t row) { return grid.middleOf(column, row); }

// A surface of 240 × 12 cells with padding all around.
class Reporter {
 public:
  Reporter() { s.surface->size = grid.size(); }

  // Sets the program's modes, "\x1b[?1002h" and the like.
  void modes(std::string_view sequences) { s.feed(sequences); }

  // Records the event's button state as the button handling does, then
  // reports it. Wheel steps come from scrolling, which records none.
  std::string send(std::optional<MouseButton> button, MouseReportAction action, terminal::Coordinate::Surface at,
                   std::uint16_t mods = 0) {
    // An empty optional compares less than any value, so a missing button is not taken for the
    // wheel.
    const bool wheel = button >= MouseButton::four && button <= MouseButton::seven;
    // Motion leaves the states as they are: a drag needs the press recorded by an earlier send.
    if (button && action != motion && !wheel) {
      s.surface->mouse.button_states[std::size_t(*button)] =
          action == press ? MouseButtonState::press : MouseButtonState::release;
    }
    s.surface->sendMouseReport(button, action, {mods}, at);
    return testing::drainWrites(s.surface->io_mailbox);
  }

  std::optional<Cell> lastCell() const { return s.surface->mouse.last_reported_cell; }

  TestSurface s{grid.cols, grid.rows};
};

class MouseReportTest : public ::testing::Test, protected Reporter {};

// Whether each mode reports an event, in sgr, where the event happens: in
// the middle of cell (4, 9), or right of the surface with the report at the
// last column.
TEST(MouseReportGates, EachModeReportsTheEventsItAsksFor) {
  struct Case {
    const char* mode;
    std::optional<MouseButton> button;
    MouseReportAction action;
    bool outside;
    bool held;  // the left button is down besides the event's
    std::string bytes;
  };
  // In sgr the fields are code, column and row counted from 1, so cell (4, 9) gives 5;10. The code
  // is 0 for left and 2 for right; motion adds 32, with 3 for no button (35), and the first wheel
  // button is 64. A final M is a press or motion, m a release.
  const Case cases[] = {
      {"", MouseButton::left, press, false, false, ""},
      {"\x1b[?9h", MouseButton::right, press, false, false, "\x1b[<2;5;10M"},
      {"\x1b[?9h", MouseButton::right, release, false, false, ""},
      {"\x1b[?9h", MouseButton::four, press, false, false, ""},
      {"\x1b[?9h", std::nullopt, motion, false, false, ""},
      {"\x1b[?9h", MouseButton::left, press, true, false, ""},
      {"\x1b[?1000h", MouseButton::left, press, false, false, "\x1b[<0;5;10M"},
      {"\x1b[?1000h", MouseButton::left, press, true, false, ""},
      {"\x1b[?1000h", MouseButton::left, release, true, false, "\x1b[<0;240;10m"},
      {"\x1b[?1000h", MouseButton::left, motion, false, true, ""},
      {"\x1b[?1002h", std::nullopt, motion, false, false, ""},
      {"\x1b[?1002h", MouseButton::left, motion, false, true, "\x1b[<32;5;10M"},
      {"\x1b[?1002h", MouseButton::left, motion, true, true, "\x1b[<32;240;10M"},
      {"\x1b[?1002h", MouseButton::four, press, true, false, ""},
      {"\x1b[?1002h", MouseButton::four, press, true, true, "\x1b[<64;240;10M"},
      {"\x1b[?1003h", std::nullopt, motion, false, false, "\x1b[<35;5;10M"},
      {"\x1b[?1003h", std::nullopt, motion, true, false, ""},
      {"\x1b[?1003h", MouseButton::right, release, true, false, "\x1b[<2;240;10m"},
  };
  for (const Case& c : cases) {
    Reporter r;
    r.modes(c.mode);
    r.modes("\x1b[?1006h");
    // Written straight into the state, so that holding the button produces no report of its own.
    if (c.held) r.s.surface->mouse.button_states[std::size_t(MouseButton::left)] = MouseButtonState::press;
    // Only x leaves the surface; y stays in row 9, so an outside report still ends in row 10 while
    // its column is held to 240.
    const terminal::Coordinate::Surface at = c.outside ? terminal::Coordinate::Surface{width + 50, middleOf(4, 9).y}
                                                       : middleOf(4, 9);
    EXPECT_EQ(r.send(c.button, c.action, at), c.bytes) << c.mode << " " << int(c.action) << " " << c.outside;
  }
}

// The press counts as the cell's first report. A cell is 10 wide and 20 high, so 3 right of its
// middle, or 2 left and 1 down, is still the same cell.
TEST_F(MouseReportTest, MotionWithinTheCellLastReportedIsDropped) {
  modes("\x1b[?1002h\x1b[?1006h");
  EXPECT_EQ(send(MouseButton::left, press, middleOf(4, 9)), "\x1b[<0;5;10M");
  EXPECT_EQ(send(MouseButton::left, motion, {middleOf(4, 9).x + 3, middleOf(4, 9).y}), "");
  EXPECT_EQ(send(MouseButton::left, motion, middleOf(5, 9)), "\x1b[<32;6;10M");
  EXPECT_EQ(send(MouseButton::left, motion, {middleOf(5, 9).x - 2, middleOf(5, 9).y + 1}), "");
}

// Both positions lie in the left padding, yet the second is not dropped as a repeat. The padding
// of 10 is taken off: 7 gives -3, 12 gives 2, and 5.5 gives -4.5, sent as -5.
TEST_F(MouseReportTest, SgrPixelsReportsEveryMotion) {
  modes("\x1b[?1003h\x1b[?1016h");
  EXPECT_EQ(send(std::nullopt, motion, {5.5, 12}), "\x1b[<35;-5;2M");
  EXPECT_EQ(send(std::nullopt, motion, {7, 12}), "\x1b[<35;-3;2M");
}

TEST_F(MouseReportTest, ButtonsWithoutACodeUpdateTheCellOnly) {
  modes("\x1b[?1000h\x1b[?1006h");
  EXPECT_EQ(send(MouseButton::ten, press, middleOf(4, 9)), "");
  EXPECT_EQ(lastCell()->x, 4);
  EXPECT_EQ(lastCell()->y, 9U);
  EXPECT_EQ(send(MouseButton::eleven, press, middleOf(6, 2)), "");
  EXPECT_EQ(lastCell()->x, 6);
  EXPECT_EQ(lastCell()->y, 2U);
}

// Each X10 value is one byte holding 32 plus the value, with cells counted from 1. Column 222
// gives 222 + 1 + 32 = 255, the last that fits; column 223 would need 256, so nothing is written,
// but the cell is still recorded.
TEST_F(MouseReportTest, X10StopsAtColumn223WithAnInfoLine) {
  modes("\x1b[?1000h");
  const nimbrel::testing::LogCapture captured;
  EXPECT_EQ(send(MouseButton::left, press, middleOf(222, 0)), "\x1b[M\x20\xff\x21");
  EXPECT_THAT(captured.lines(), IsEmpty());
  EXPECT_EQ(send(MouseButton::left, press, middleOf(223, 0)), "");
  EXPECT_THAT(captured.lines(), ElementsAre(x10_line));
  EXPECT_EQ(lastCell()->x, 223);
}

TEST_F(MouseReportTest, ReadOnlyWritesNothingButKeepsTheCell) {
  modes("\x1b[?1003h\x1b[?1006h");
  s.surface->readonly = true;
  EXPECT_EQ(send(std::nullopt, motion, middleOf(3, 1)), "");
  EXPECT_EQ(lastCell()->x, 3);
  s.surface->readonly = false;
  // Nothing comes out although writing is allowed again, because the read-only motion already
  // recorded cell (3, 1).
  EXPECT_EQ(send(std::nullopt, motion, middleOf(3, 1)), "");
  EXPECT_EQ(send(std::nullopt, motion, middleOf(3, 2)), "\x1b[<35;4;3M");
}

}  // namespace
}  // namespace nimbrel::surface
