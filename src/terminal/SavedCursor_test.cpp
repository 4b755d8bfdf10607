// Saving and restoring the cursor: what the record holds, which screen's
// slot a save writes, and what a restore brings back.

#include <gtest/gtest.h>

#include "terminal/TestPrint.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;

// An 8 by 4 terminal, so the last column is 7 and the last row 3. Tests compare a saved record or
// current() with dressed(), which must list the same values that dressCursor sets.
struct SavedCursorTest : ::testing::Test {
  CountingAllocator allocator;
  Terminal terminal = *Terminal::init(allocator, {.cols = 8, .rows = 4});

  // Puts the cursor at (x, y) with a state that differs from the defaults in
  // every saved field.
  void dressCursor(std::uint16_t x, std::uint16_t y) {
    moveCursor(terminal, x, y);
    Screen& screen = terminal.screen();
    screen.cursor.style = foreground({1, 2, 3});
    ASSERT_TRUE(screen.manualStyleUpdate());
    screen.cursor.protected_ = true;
    // Set after the move above, so the move cannot undo it.
    screen.cursor.pending_wrap = true;
    screen.cursor.charset.charsets[0] = Charset::british;
    screen.cursor.charset.gl = CharsetSlot::g1;
    terminal.modes.set(Mode::origin, true);
  }
  SavedCursor dressed(std::uint16_t x, std::uint16_t y) const {
    SavedCursor saved;
    saved.x = x;
    saved.y = y;
    saved.style = foreground({1, 2, 3});
    saved.protected_ = true;
    saved.pending_wrap = true;
    saved.origin = true;
    saved.charset.charsets[0] = Charset::british;
    saved.charset.gl = CharsetSlot::g1;
    return saved;
  }
  // The live state in the form of a record, so one comparison covers all saved fields. The values
  // follow the order of SavedCursor's members.
  SavedCursor current() const {
    const Screen::Cursor& cursor = terminal.screen().cursor;
    return {cursor.x, cursor.y, cursor.style, cursor.protected_, cursor.pending_wrap,
            terminal.modes.get(Mode::origin), cursor.charset};
  }
};

TEST_F(SavedCursorTest, SaveRecordsTheWholeCursorAndTheLaterSaveWins) {
  dressCursor(2, 1);
  terminal.saveCursor();
  EXPECT_EQ(terminal.screen().saved_cursor, dressed(2, 1));
  dressCursor(5, 3);
  terminal.saveCursor();
  EXPECT_EQ(terminal.screen().saved_cursor, dressed(5, 3));
}

TEST_F(SavedCursorTest, RestoreBringsBackWhatWasSaved) {
  dressCursor(5, 3);
  terminal.saveCursor();
  terminal.restoreCursor();  // nothing changed in between
  EXPECT_EQ(current(), dressed(5, 3));

  Screen::Cursor& cursor = terminal.screen().cursor;
  moveCursor(terminal, 0, 0);
  cursor.style = Style{};
  ASSERT_TRUE(terminal.screen().manualStyleUpdate());
  cursor.protected_ = false;
  cursor.charset = CharsetState{};
  terminal.modes.set(Mode::origin, false);
  // Makes sure the cursor really differs first; otherwise a restore that did nothing would pass.
  ASSERT_NE(current(), dressed(5, 3));
  terminal.restoreCursor();
  EXPECT_EQ(current(), dressed(5, 3));
  // The record holds the style but not its id, so the id is checked separately: a style other than
  // the default must not end up with id 0.
  EXPECT_NE(terminal.screen().cursor.style_id, 0);
  EXPECT_SCREEN_INTACT(terminal.screen());
}

TEST_F(SavedCursorTest, RestoreWithoutASaveGivesTheDefaults) {
  dressCursor(5, 3);
  terminal.restoreCursor();
  // The cursor was dressed but never saved, so the restore resets everything, including the
  // position and origin mode.
  EXPECT_EQ(current(), SavedCursor{});
  EXPECT_EQ(terminal.screen().cursor.style_id, 0);
  EXPECT_SCREEN_INTACT(terminal.screen());
}

TEST_F(SavedCursorTest, RestoreKeepsThePositionInsideTheScreen) {
  SavedCursor outside;
  outside.x = 100;
  outside.y = 100;
  // Put into the slot directly, to get a position that lies outside this screen.
  terminal.screen().saved_cursor = outside;
  terminal.restoreCursor();
  EXPECT_EQ(terminal.screen().cursor.x, 7);
  EXPECT_EQ(terminal.screen().cursor.y, 3);
  EXPECT_SCREEN_INTACT(terminal.screen());
}

TEST_F(SavedCursorTest, EachScreenHasItsOwnSlot) {
  dressCursor(2, 1);
  terminal.saveCursor();
  ASSERT_TRUE(terminal.selectScreen(ScreenKey::alternate));
  dressCursor(6, 2);
  terminal.saveCursor();
  EXPECT_EQ(terminal.screen().saved_cursor, dressed(6, 2));
  // The save on the alternate screen must leave the primary's earlier record as it was.
  EXPECT_EQ(terminal.screens.primary->saved_cursor, dressed(2, 1));
}

}  // namespace
}  // namespace nimbrel::terminal
