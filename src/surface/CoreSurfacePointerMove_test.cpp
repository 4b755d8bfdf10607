/*
 * Checks what CoreSurface::handlePointerMove does as the pointer travels: extending a selection,
 * starting and stopping selection scrolling, reporting motion to a program, and showing or leaving
 * links. The fixture puts the mouse state in place by hand with pressLeft, calls the handler
 * through move, and reads the results from the selection, the io mailbox and the actions raised on
 * the runtime. No io thread answers here, so a test sets selection_scroll_active itself where the
 * handler depends on it. Reading the mailbox empties it, so each check sees only what was queued
 * since the last.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "surface/TestMouse.h"
#include "surface/TestSurface.h"

namespace nimbrel::surface {
namespace {

using terminal::Pin;

constexpr std::uint16_t cols = 20;
constexpr std::uint16_t rows = 5;
constexpr std::uint32_t cell_height = 20;
// Unpadded: column x starts at pixel 10 x, row y at pixel 20 y.
constexpr testing::CellGrid grid{.cols = cols, .rows = rows, .cell_width = 10, .cell_height = cell_height, .padding = 0};

terminal::Coordinate::Surface middleOf(std::uint16_t x, std::uint32_t y) { return grid.middleOf(x, y); }

class PointerMoveTest : public ::testing::Test {
 protected:
  PointerMoveTest() { s.surface->size = grid.size(); }

  // The left button went down on a cell with `clicks` rapid clicks, as the
  // button handling leaves it.
  void pressLeft(std::uint16_t x, std::uint32_t y, std::uint8_t clicks) {
    MouseState& mouse = s.surface->mouse;
    mouse.button_states[std::size_t(input::MouseButton::left)] = input::MouseButtonState::press;
    // An ASSERT in a helper leaves the helper only; the test itself goes on.
    ASSERT_TRUE(mouse.setClickPin(s.at(x, y)));
    mouse.click_x = middleOf(x, y).x;
    mouse.click_y = middleOf(x, y).y;
    mouse.left_click_count = clicks;
    // handlePointerMove compares this with the active screen and ignores the drag when they
    // differ.
    mouse.left_click_screen = s.surface->terminal.screens.active_key;
  }

  void move(terminal::Coordinate::Surface position, std::optional<input::Mods> mods = std::nullopt) {
    ASSERT_TRUE(s.surface->handlePointerMove(position, mods));
  }

  // Empty both when nothing is selected and when the text could not be made; the second also fails
  // the test.
  std::optional<std::string> selectedText() {
    const auto text = s.surface->selectionString(heapAllocator());
    EXPECT_TRUE(text);
    if (!text || !*text) return std::nullopt;
    return std::string((*text)->view());
  }

  // The ends of the active screen's selection as (column, active row).
  using Ends = std::pair<std::pair<int, int>, std::pair<int, int>>;
  std::optional<Ends> selectedEnds() {
    const std::optional<terminal::Selection>& selection = s.screen().selection();
    if (!selection) return std::nullopt;
    const auto cell = [&](const Pin& pin) {
      // The conversion is dereferenced unchecked, so both ends must lie in the active area, not in
      // scrollback.
      const auto point = *s.screen().pages.pointFromPin(terminal::point::Tag::active, pin);
      return std::pair<int, int>(point.x, point.y);
    };
    return Ends{cell(selection->start()), cell(selection->end())};
  }

  // What was queued for the io thread since the last call: the starts
  // (true) and stops (false) of selection scrolling, and the bytes written.
  struct Queued {
    std::vector<bool> scrolls;
    std::vector<std::string> writes;
  };
  Queued queued() {
    Queued queued;
    while (const std::optional<termio::IoMessage> message = s.surface->io_mailbox.pop()) {
      switch (message->tag()) {
        case termio::IoMessage::Tag::selection_scroll:
          queued.scrolls.push_back(message->selection_scroll.start);
          break;
        case termio::IoMessage::Tag::write_small:
          queued.writes.emplace_back(message->write_small.data.begin(),
                                     message->write_small.data.begin() + message->write_small.len);
          break;
        // Motion reports are short enough for write_small, so any other tag counts as a failure.
        default:
          ADD_FAILURE() << "unexpected message " << int(message->tag());
      }
    }
    return queued;
  }
  // Empties the whole mailbox and drops the written bytes, so use queued() where both matter.
  std::vector<bool> selectionScrolls() { return queued().scrolls; }

  TestSurface s{cols, rows};
};

// The word clicked first stays selected whichever way the drag goes. The text has foo in columns 0
// to 2, bar in 4 to 6 and baz in 8 to 10, so the drag to column 9 lets go of foo and keeps bar.
TEST_F(PointerMoveTest, ADoubleClickDragLeftwardsSelectsWholeWords) {
  s.feed("foo bar baz");
  pressLeft(5, 0, 2);  // the a of bar
  move(middleOf(1, 0));  // the o of foo
  EXPECT_EQ(selectedText(), "foo bar");
  move(middleOf(9, 0));  // the a of baz: from bar on
  EXPECT_EQ(selectedText(), "bar baz");
}

TEST_F(PointerMoveTest, ATripleClickDragFromABlankLineTakesItWholeAndTheNextLine) {
  s.feed("first\r\n\r\n  third line  ");
  pressLeft(4, 1, 3);
  move(middleOf(6, 2));
  // The third line's text fills columns 2 to 11, so the selection ends at 11 and leaves out the
  // trailing spaces.
  EXPECT_EQ(selectedEnds(), (Ends{{0, 1}, {11, 2}}));
  // Back up onto the first line: its start to the blank line's end.
  move(middleOf(1, 0));
  EXPECT_EQ(selectedEnds(), (Ends{{0, 0}, {cols - 1, 1}}));
}

TEST_F(PointerMoveTest, TheTopEdgeStartsSelectionScrollingOnceAndMovingBackStopsItOnce) {
  s.feed("some text to select");
  pressLeft(3, 2, 1);
  // A y of at most 1 counts as the top edge.
  move({.x = 55, .y = 0});
  EXPECT_EQ(selectionScrolls(), std::vector<bool>{true});
  // The io thread's first tick tells the surface the scrolling runs.
  s.surface->selection_scroll_active = true;
  // Still at the edge, but with the flag set no second start is queued.
  move({.x = 55, .y = 0});
  EXPECT_EQ(selectionScrolls(), std::vector<bool>{});
  move({.x = 55, .y = 5});
  EXPECT_EQ(selectionScrolls(), std::vector<bool>{false});
  s.surface->selection_scroll_active = false;
  // The stop is queued only while the flag is set, so the same move now sends nothing.
  move({.x = 55, .y = 5});
  EXPECT_EQ(selectionScrolls(), std::vector<bool>{});
}

TEST_F(PointerMoveTest, TheBottomEdgeStartsSelectionScrolling) {
  pressLeft(3, 2, 1);
  // The surface is 5 × 20 = 100 high and the bottom edge begins above 99, so 99.5 starts the
  // scrolling.
  move({.x = 55, .y = rows * cell_height - 0.5});
  EXPECT_EQ(selectionScrolls(), std::vector<bool>{true});
  // Exactly 99 is not past the edge, so there is no new start; there is no stop either, because
  // the flag was never set.
  move({.x = 55, .y = rows * cell_height - 1});
  EXPECT_EQ(selectionScrolls(), std::vector<bool>{});
}

TEST_F(PointerMoveTest, ADragBegunOnThePrimaryScreenDoesNothingOnTheAlternateOne) {
  s.feed("primary text");
  pressLeft(2, 0, 1);
  move({.x = 89, .y = 10});  // far enough into column 8 to take it
  const std::optional<Ends> primary = selectedEnds();
  ASSERT_EQ(primary, (Ends{{2, 0}, {8, 0}}));

  s.feed("\x1b[?1049halternate text");
  // The click belongs to the primary screen, so the handler returns before both the edge check and
  // the selection. The next move, at y 0, shows the first of these.
  move(middleOf(6, 0));
  move({.x = 55, .y = 0});
  EXPECT_EQ(selectedEnds(), std::nullopt);
  EXPECT_EQ(selectionScrolls(), std::vector<bool>{});
  // Back on the primary screen, the selection is as the drag left it.
  s.feed("\x1b[?1049l");
  EXPECT_EQ(selectedEnds(), primary);
}

TEST_F(PointerMoveTest, AProgramTakingAllMotionHearsOfItWithTheButtonHeld) {
  s.feed("\x1b[?1003h\x1b[?1006hhttps://example.com");
  move(middleOf(3, 1));
  move(middleOf(3, 1));  // the same cell again reports nothing
  s.surface->mouse.button_states[std::size_t(input::MouseButton::right)] = input::MouseButtonState::press;
  move(middleOf(4, 1));
  // Motion adds 32 to the button's code: 35 is no button (3), 34 the right one (2). Cell (3, 1) is
  // sent as 4;2, counted from 1.
  EXPECT_EQ(queued().writes, (std::vector<std::string>{"\x1b[<35;4;2M", "\x1b[<34;5;2M"}));
  // Links are left alone while the program has the mouse.
  move(middleOf(4, 0), input::Mods{input::Mods::super});
  // The pointer is on the URL with super held, but the handler looks for links only when no mouse
  // mode is on or shift is kept for the user.
  EXPECT_FALSE(s.surface->mouse_over_link);
}

// Shift alone would not stop the report; a button must be down too. The handler then goes on to
// the drag, which takes columns 2 to 8.
TEST_F(PointerMoveTest, ShiftKeptForTheUserDragsASelectionInsteadOfReporting) {
  s.feed("\x1b[?1003h\x1b[?1006hsome text to select");
  pressLeft(2, 0, 1);
  move({.x = 89, .y = 10}, input::Mods{input::Mods::shift});
  EXPECT_EQ(selectedEnds(), (Ends{{2, 0}, {8, 0}}));
  EXPECT_EQ(queued().writes, std::vector<std::string>{});
}

TEST_F(PointerMoveTest, LeavingOverALinkRestoresThePointerAndClearsTheLinkOnce) {
  s.feed("\x1b]22;crosshair\x07https://example.com");
  const input::Mods super{input::Mods::super};
  move(middleOf(4, 0), super);
  ASSERT_TRUE(s.surface->mouse_over_link);
  // Drops the actions from entering the link, so that the counts below are those of leaving it.
  s.runtime.actions.clear();

  // Negative coordinates mean the pointer has left the surface.
  move({.x = -1, .y = -1});
  const auto shapes = s.runtime.actionsTagged(NIMBREL_ACTION_MOUSE_SHAPE);
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].action.action.mouse_shape, NIMBREL_MOUSE_SHAPE_CROSSHAIR) << "the program's shape";
  const auto links = s.runtime.actionsTagged(NIMBREL_ACTION_MOUSE_OVER_LINK);
  ASSERT_EQ(links.size(), 1u);
  // An empty URL tells the application that no link is under the pointer any more.
  EXPECT_EQ(links[0].action.action.mouse_over_link.len, 0u);
  EXPECT_FALSE(s.surface->mouse_over_link);
  EXPECT_FALSE(s.surface->render_state.mouse.point);

  s.runtime.actions.clear();
  // The link is already left, so a second move outside must raise nothing.
  move({.x = -1, .y = -1});
  EXPECT_TRUE(s.runtime.actions.empty());
}

TEST_F(PointerMoveTest, ADragShowsNoLinkAwayFromItsClick) {
  s.feed("see https://example.com");
  const input::Mods super{input::Mods::super};
  pressLeft(1, 0, 1);
  move(middleOf(8, 0), super);
  EXPECT_FALSE(s.surface->mouse_over_link);
  EXPECT_TRUE(s.runtime.actionsTagged(NIMBREL_ACTION_MOUSE_OVER_LINK).empty());
  // Released, the link shows.
  s.surface->mouse.button_states[std::size_t(input::MouseButton::left)] = input::MouseButtonState::release;
  // Goes to another cell, because the handler skips the lookup when the cell equals the one in
  // link_point.
  move(middleOf(9, 0), super);
  EXPECT_TRUE(s.surface->mouse_over_link);
}

TEST_F(PointerMoveTest, AHiddenPointerIsShownAgain) {
  s.surface->mouse.hidden = true;
  move(middleOf(1, 1));
  EXPECT_FALSE(s.surface->mouse.hidden);
  const auto shown = s.runtime.actionsTagged(NIMBREL_ACTION_MOUSE_VISIBILITY);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].action.action.mouse_visibility, NIMBREL_MOUSE_VISIBLE);
}

// The least an inspector must implement; the test reads only the mouse field, which the handler
// fills.
struct PointerInspector final : termio::InspectorLink {
  void recordByte(const terminal::Terminal&, std::uint8_t) noexcept override {}
  Result<void> recordKeyEvent(termio::KeyEventRecord) noexcept override { return {}; }
};

TEST_F(PointerMoveTest, AnOpenInspectorKeepsThePositionAndTheCellUnderIt) {
  PointerInspector inspector;
  s.surface->inspector = &inspector;
  // The position is kept in pixels as given, while the pin names the cell: 34.5 / 10 is column 3
  // and 47.25 / 20 is row 2.
  move({.x = 34.5, .y = 47.25});
  EXPECT_EQ(inspector.mouse.x, 34.5);
  EXPECT_EQ(inspector.mouse.y, 47.25);
  ASSERT_TRUE(inspector.mouse.pin);
  EXPECT_EQ(inspector.mouse.pin->x, 3);
  EXPECT_EQ(inspector.mouse.pin->y, 2u);
  // The inspector is local to the test and ends before the fixture's surface, which must not keep
  // its address.
  s.surface->inspector = nullptr;
}

}  // namespace
}  // namespace nimbrel::surface
