// Entering and leaving the alternate screen through its three modes.

#include <gtest/gtest.h>

#include "support/TestAllocators.h"
#include "terminal/TestPrint.h"

namespace nimbrel::terminal {
namespace {

using AltScreenMode = Terminal::AltScreenMode;

struct Size {
  std::uint16_t cols;
  std::uint16_t rows;
};

// Each test runs once per size listed at the end of the file, on a new terminal that starts on its
// primary screen.
class AltScreen : public ::testing::TestWithParam<Size> {
 protected:
  // An ASSERT that fails in here only leaves this helper; the calling test goes on.
  void switchTo(AltScreenMode kind, bool enabled) {
    ASSERT_TRUE(terminal.switchScreenMode(kind, enabled));
    ASSERT_SCREEN_INTACT(terminal.screen());
  }
  bool onAlternate() const { return terminal.screens.active_key == ScreenKey::alternate; }
  // Leaves "alt" on the alternate screen, bottom-right, and comes back.
  void writeOnAlternate() {
    switchTo(AltScreenMode::legacy, true);
    // The text fills the last three columns of the bottom row, 77 to 79 of row 23 at 80x24, so it
    // ends at the right edge without wrapping.
    moveCursor(terminal, terminal.cols - 3u, terminal.rows - 1u);
    printChecked(terminal, U"alt");
    switchTo(AltScreenMode::legacy, false);
  }
  std::u32string altText() const {
    // Reads a single cell, the first of the three, which is why the tests expect "a" and not
    // "alt". It goes to the alternate screen directly, so it works while the primary one is
    // active.
    return readActive(*terminal.screens.alternate, terminal.cols - 3u, terminal.rows - 1u).text;
  }

  Terminal terminal = *Terminal::init(heapAllocator(), {.cols = GetParam().cols, .rows = GetParam().rows});
};

TEST_P(AltScreen, LeavingLegacyModeKeepsTheAlternateContent) {
  writeOnAlternate();
  EXPECT_FALSE(onAlternate());
  switchTo(AltScreenMode::legacy, true);
  EXPECT_EQ(altText(), U"a");
}

TEST_P(AltScreen, Leaving1047ClearsTheAlternateScreen) {
  writeOnAlternate();
  // Entering through 1047 erases nothing, so the text left by the legacy mode is still there; only
  // the way out clears it.
  switchTo(AltScreenMode::clear_on_exit, true);
  EXPECT_EQ(altText(), U"a");
  switchTo(AltScreenMode::clear_on_exit, false);
  EXPECT_FALSE(onAlternate());
  EXPECT_EQ(altText(), U"");
}

TEST_P(AltScreen, Entering1049ClearsEvenWhenAlreadyThere) {
  writeOnAlternate();
  switchTo(AltScreenMode::save_cursor_clear_on_enter, true);
  EXPECT_EQ(altText(), U"");
  moveCursor(terminal, terminal.cols - 3u, terminal.rows - 1u);
  printChecked(terminal, U"alt");
  // No switch happens this time: selectScreen returns null, and just the cursor save and the erase
  // run.
  switchTo(AltScreenMode::save_cursor_clear_on_enter, true);
  EXPECT_TRUE(onAlternate());
  EXPECT_EQ(altText(), U"");
}

TEST_P(AltScreen, Leaving1049RestoresThePrimaryCursorSavedOnFirstEntry) {
  moveCursor(terminal, 4, terminal.rows - 1u);
  // Set by hand away from the right edge, so finding it again at column 4 shows that it came from
  // the saved cursor.
  terminal.screen().cursor.pending_wrap = true;
  switchTo(AltScreenMode::save_cursor_clear_on_enter, true);
  moveCursor(terminal, 9, 1);
  // The second entry saves into the alternate screen's own saved cursor.
  switchTo(AltScreenMode::save_cursor_clear_on_enter, true);
  ASSERT_TRUE(terminal.screens.alternate->saved_cursor.has_value());
  EXPECT_EQ(terminal.screens.alternate->saved_cursor->x, 9);
  // A position unlike both saved ones, so the final checks cannot pass by the alternate screen's
  // cursor being carried over.
  moveCursor(terminal, 2, 2);
  switchTo(AltScreenMode::save_cursor_clear_on_enter, false);
  EXPECT_FALSE(onAlternate());
  const Screen::Cursor& cursor = terminal.screen().cursor;
  EXPECT_EQ(cursor.x, 4);
  EXPECT_EQ(cursor.y, terminal.rows - 1u);
  EXPECT_TRUE(cursor.pending_wrap);
}

TEST_P(AltScreen, TheNewScreenTakesTheCursorButKeepsItsContent) {
  printChecked(terminal, U"primary");
  Screen& primary = terminal.screen();
  primary.cursor.style = foreground({1, 2, 3});
  // Assigning the style only changes the field; this call registers it with the screen.
  ASSERT_TRUE(primary.manualStyleUpdate());
  ASSERT_TRUE(primary.startHyperlink("https://example.invalid", std::nullopt));
  primary.cursor.charset.gl = CharsetSlot::g2;
  primary.cursor.shape = CursorShape::bar;
  moveCursor(terminal, 5, terminal.rows - 2u);
  // Set after the move, since positioning the cursor clears a pending wrap.
  primary.cursor.pending_wrap = true;

  switchTo(AltScreenMode::clear_on_exit, true);
  const Screen::Cursor& cursor = terminal.screen().cursor;
  EXPECT_EQ(cursor.x, 5);
  EXPECT_EQ(cursor.y, terminal.rows - 2u);
  EXPECT_TRUE(cursor.pending_wrap);
  EXPECT_EQ(cursor.style, foreground({1, 2, 3}));
  EXPECT_EQ(cursor.charset.gl, CharsetSlot::g2);
  EXPECT_EQ(cursor.shape, CursorShape::bar);
  EXPECT_FALSE(cursor.hyperlink.has_value());
  EXPECT_FALSE(primary.cursor.hyperlink.has_value()) << "the link ends on leaving its screen";
  EXPECT_TRUE(terminal.flags.redraw);
  // The cursor is carried over but the cells are not: the new screen is blank where the primary
  // one holds "p".
  EXPECT_EQ(readActive(terminal.screen(), 0, 0).text, U"");
  printChecked(terminal, U"x");

  switchTo(AltScreenMode::clear_on_exit, false);
  EXPECT_EQ(readActive(terminal.screen(), 0, 0).text, U"p");
}

TEST_P(AltScreen, FailedScreenCreationChangesNothing) {
  const Terminal::Options options{.cols = GetParam().cols, .rows = GetParam().rows};
  // Counting what init allocates places the failure after it: init succeeds, and memory runs out
  // while the alternate screen is being created.
  const std::size_t init_allocations = allocationsOf([&](Allocator& a) { (void)Terminal::init(a, options); });
  nimbrel::testing::FailingAllocator failing(init_allocations + 1);
  Terminal small = *Terminal::init(failing, options);
  EXPECT_EQ(small.switchScreenMode(AltScreenMode::save_cursor_clear_on_enter, true), fail(Error::OutOfMemory));
  EXPECT_EQ(small.screens.active_key, ScreenKey::primary);
  EXPECT_EQ(small.screens.alternate, nullptr);
  EXPECT_SCREEN_INTACT(small.screen());
}

// A common small grid and a very wide one; the generator names the cases "80x24" and "1000x60".
INSTANTIATE_TEST_SUITE_P(Sizes, AltScreen, ::testing::Values(Size{80, 24}, Size{1000, 60}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.cols, info.param.rows); });

}  // namespace
}  // namespace nimbrel::terminal
