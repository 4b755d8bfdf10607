// Mode changes on the io stream: what reaches the io thread and the surface
// on each edge, and what the io side's own modes do to the terminal.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "termio/TestIoStream.h"

namespace nimbrel::termio {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using terminal::Mode;
using Texts = std::vector<std::string>;

// The expected text is built from the enumerator's number, as the messages show it, so renumbering
// the shapes does not break the test.
const std::string to_default = fmt::format("set_mouse_shape {}", int(terminal::MouseShape::default_));
const std::string to_text = fmt::format("set_mouse_shape {}", int(terminal::MouseShape::text));

// Messages expected after one input: io for the io thread, app for the surface. A list left out
// means that nothing may arrive there.
struct Edge {
  std::string input;
  Texts io = {};
  Texts app = {};
};

// showMouseShape stays silent when the shape is already set, so a repeated ?1000h sends one
// message and ?1000l on a new terminal none. In the run of mouse modes, ?9h sends the default
// shape, ?1003l brings back text, and ?9l finds text already there. A restore goes through
// applyMode with the saved value: ?2048r turns the mode on again and sends a second size report.
TEST(IoHandlerModes, MessagesPerEdge) {
  const Edge edges[] = {
      // The pointer shape follows mouse reporting, one message per change.
      {"\x1b[?1000h", {}, {to_default}},
      {"\x1b[?1000h\x1b[?1000h", {}, {to_default}},
      {"\x1b[?1000h\x1b[?1000l", {}, {to_default, to_text}},
      {"\x1b[?1000l"},
      {"\x1b[?9h\x1b[?1002h\x1b[?1003h\x1b[?1003l\x1b[?9l", {}, {to_default, to_text}},
      // Linefeed mode on both edges, the other three when turned on only.
      {"\x1b[20h\x1b[20l", {"linefeed_mode true", "linefeed_mode false"}},
      {"\x1b[?2026h\x1b[?2026l", {"start_synchronized_output"}},
      {"\x1b[?1004h\x1b[?1004l", {"focused true"}},
      {"\x1b[?2048h\x1b[?2048l", {"size_report mode_2048"}},
      // A restore is a change like any other.
      {"\x1b[?2048h\x1b[?2048s\x1b[?2048l\x1b[?2048r", {"size_report mode_2048", "size_report mode_2048"}},
      {"\x1b[?1000s\x1b[?1000h\x1b[?1000r", {}, {to_default, to_text}},
      // Modes the io side does not hear of.
      {"\x1b[?25l\x1b[?7l\x1b[?1006h\x1b[?2004h\x1b[4h"},
  };
  for (const Edge& edge : edges) {
    SCOPED_TRACE(escaped(edge.input));
    IoStreamTerminal t;
    t.feed(edge.input);
    EXPECT_THAT(t.ioMessages(), ElementsAreArray(edge.io));
    EXPECT_THAT(t.surfaceMessages(), ElementsAreArray(edge.app));
    // The flag tracks messages to the io thread alone; a pointer shape sent to the surface must
    // leave it clear.
    EXPECT_EQ(t.handler().writer_messaged, !edge.io.empty());
  }
}

// The message carries the focus as it stands when the mode is turned on, so a program that starts
// unfocused learns so at once.
TEST(IoHandlerModes, FocusReportsCarryTheTerminalsFocus) {
  IoStreamTerminal t;
  t.terminal->flags.focused = false;
  t.feed("\x1b[?1004h");
  EXPECT_THAT(t.ioMessages(), ElementsAre("focused false"));
}

TEST(IoHandlerModes, AConfiguredBlinkKeepsCursorBlinkingAsConfigured) {
  // What counts is whether a blink is configured, not its value: a configured false also makes
  // applyMode ignore the request, while an empty optional lets the program turn blinking on.
  for (const std::optional<bool> configured : {std::optional<bool>(), std::optional<bool>(false)}) {
    IoStreamTerminal t;
    t.handler().default_cursor_blink = configured;
    t.feed("\x1b[?12h");
    EXPECT_EQ(t.terminal->modes.get(Mode::cursor_blinking), !configured.has_value());
  }
}

TEST(IoHandlerModes, OriginModeGoesHomeOnBothEdges) {
  IoStreamTerminal t(10, 10);
  // Margins are given from 1 and stored from 0, so row 3 is index 2. The cursor is moved away
  // before each change, as otherwise it could already be at home and the test would prove nothing.
  t.feed("\x1b[3;8r\x1b[5;5H\x1b[?6h");
  EXPECT_EQ(t.screen().cursor.y, 2) << "the margins' top";
  t.feed("\x1b[5;5H\x1b[?6l");
  EXPECT_EQ(t.screen().cursor.x, 0);
  EXPECT_EQ(t.screen().cursor.y, 0);
}

TEST(IoHandlerModes, TurningLeftAndRightMarginsOffRestoresTheFullWidth) {
  IoStreamTerminal t(10, 5);
  t.feed("\x1b[?69h\x1b[3;6s");
  ASSERT_EQ(t.terminal->scrolling_region.left, 2);
  t.feed("\x1b[?69l");
  // Columns 3 to 6 were stored as 2 to 5; turning the mode off widens the region to 0 to 9, the
  // whole ten-column screen.
  EXPECT_EQ(t.terminal->scrolling_region.left, 0);
  EXPECT_EQ(t.terminal->scrolling_region.right, 9);
}

TEST(IoHandlerModes, ReverseColoursMarkTheirStateChangedOnEitherEdge) {
  // Resetting the mode on a new terminal, where it is already off, must still mark the change.
  for (const std::string_view input : {"\x1b[?5h", "\x1b[?5l"}) {
    IoStreamTerminal t;
    t.feed(input);
    EXPECT_TRUE(t.terminal->flags.reverse_colors_changed) << escaped(input);
  }
}

struct SurfaceGrid {
  SurfaceSize size;
  std::uint16_t columns;
  std::uint16_t rows;
};

// The grid is the surface less its padding, divided by the cell size and cut to whole cells: 799 /
// 10 gives 79 and 39 / 20 gives 1. A result below one, from excess padding or a cell size of zero,
// is raised to 1.
TEST(IoHandlerModes, Mode40ResizesToTheSurfacesGrid) {
  const SurfaceGrid cases[] = {
      // 780 / 10 and 480 / 20.
      {{.screen_width = 800, .screen_height = 500, .cell_width = 10, .cell_height = 20, .padding_top = 10,
        .padding_bottom = 10, .padding_right = 15, .padding_left = 5},
       78, 24},
      // Partial cells are dropped.
      {{.screen_width = 799, .screen_height = 39, .cell_width = 10, .cell_height = 20}, 79, 1},
      // Padding wider than the surface leaves one column; no cell size, one row.
      {{.screen_width = 100, .screen_height = 100, .cell_width = 10, .cell_height = 0, .padding_right = 60,
        .padding_left = 60},
       1, 1},
  };
  for (const SurfaceGrid& c : cases) {
    IoStreamTerminal t(20, 5);
    // The handler borrows this pointer, so the size must outlive the feed. With a null pointer the
    // mode is still set but no resize takes place.
    t.handler().surface_size = &c.size;
    t.feed("\x1b[?40h");
    EXPECT_EQ(t.terminal->cols, c.columns);
    EXPECT_EQ(t.terminal->rows, c.rows);
    EXPECT_TRUE(t.terminal->modes.get(Mode::enable_mode_3));
  }
}

// applyMode sets the mode before it resizes, and resizeToSurface logs a failure instead of
// returning it. The mode therefore stays on while the grid keeps its 20 columns. The terminal is
// built before the allocator starts to refuse, and 1000 by 1000 cells are far more than it already
// holds.
TEST(IoHandlerModes, AFailedMode40ResizeIsLoggedAndTheModeStays) {
  SwitchableAllocator allocator;
  IoStreamTerminal t(20, 5, allocator);
  const SurfaceSize size{.screen_width = 1000, .screen_height = 1000, .cell_width = 1, .cell_height = 1};
  t.handler().surface_size = &size;
  allocator.refuse = true;
  testing::LogCapture captured;
  t.feed("\x1b[?40h");
  allocator.refuse = false;
  EXPECT_THAT(captured.lines(), ElementsAre("error(io_handler): error updating terminal size: error.OutOfMemory"));
  EXPECT_TRUE(t.terminal->modes.get(Mode::enable_mode_3));
  EXPECT_EQ(t.terminal->cols, 20);
}

TEST(IoHandlerModes, ColumnModeWorksOnlyWhileMode40IsOn) {
  IoStreamTerminal t(20, 5);
  t.feed("abc\x1b[?3h");
  EXPECT_FALSE(t.terminal->modes.get(Mode::column_132));
  EXPECT_EQ(t.terminal->cols, 20);
  EXPECT_EQ(terminal::rowText(t.screen(), 0), U"abc");

  // 200 / 10 and 50 / 10 give 20 by 5, the grid the terminal already has, so turning mode 40 on
  // changes no dimension and the later change to 132 comes from mode 3 alone.
  const SurfaceSize size{.screen_width = 200, .screen_height = 50, .cell_width = 10, .cell_height = 10};
  t.handler().surface_size = &size;
  t.feed("\x1b[?40h\x1b[3;3Habc\x1b[?3h");
  EXPECT_TRUE(t.terminal->modes.get(Mode::column_132));
  EXPECT_EQ(t.terminal->cols, 132);
  EXPECT_EQ(t.terminal->rows, 5);
  EXPECT_EQ(terminal::rowText(t.screen(), 2), U"") << "the display is erased";
  EXPECT_EQ(t.screen().cursor.x, 0);
  EXPECT_EQ(t.screen().cursor.y, 0);
  // Turning column mode off selects 80 columns; it does not go back to the 20 the terminal had
  // before.
  t.feed("\x1b[?3l");
  EXPECT_EQ(t.terminal->cols, 80);
  EXPECT_FALSE(t.terminal->modes.get(Mode::column_132));
}

}  // namespace
}  // namespace nimbrel::termio
