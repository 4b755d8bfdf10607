/*
 * Checks how a terminal is created, switches between its primary and alternate screens, and gives
 * its memory back. The tests build terminals through Terminal::init with an allocator that either
 * counts live bytes or fails at a chosen attempt. The primary screen exists from creation, while
 * the alternate is allocated by the first selectScreen that asks for it, so memory can run out at
 * either point. The allocator is declared before the terminal so that it outlives it.
 */
#include "terminal/Terminal.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/TestScreen.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;
using nimbrel::testing::FailingAllocator;
using nimbrel::testing::LogCapture;

TEST(Terminal, NewTerminalState) {
  CountingAllocator allocator;
  ColorSet colors;
  colors.palette[1] = {0xcc, 0x66, 0x66};
  colors.foreground.default_value = Rgb{0xff, 0xff, 0xff};
  ModePacked default_modes;
  default_modes.set(Mode::bracketed_paste, true);

  const Terminal terminal =
      *Terminal::init(allocator, {.cols = 100, .rows = 24, .colors = colors, .default_modes = default_modes});

  EXPECT_EQ(terminal.cols, 100);
  EXPECT_EQ(terminal.rows, 24);
  // Bounds are inclusive and zero-based: 24 rows and 100 columns give bottom 23 and right 99.
  EXPECT_EQ(terminal.scrolling_region, (ScrollingRegion{.top = 0, .bottom = 23, .left = 0, .right = 99}));
  EXPECT_EQ(terminal.modes.values, default_modes);
  EXPECT_EQ(terminal.modes.defaults, default_modes);
  // The caller's modes seed the current values and the defaults, but the saved set starts from the
  // built-in defaults.
  EXPECT_EQ(terminal.modes.saved, ModePacked::defaults());
  EXPECT_EQ(terminal.colors, colors);
  EXPECT_TRUE(terminal.flags.focused);
  EXPECT_FALSE(terminal.flags.redraw || terminal.flags.modify_other_keys_2 || terminal.flags.colors_changed);
  EXPECT_EQ(terminal.flags.mouse_event, MouseEvents::none);
  EXPECT_EQ(terminal.flags.mouse_format, MouseFormat::x10);
  EXPECT_EQ(terminal.flags.mouse_shift_capture, MouseShiftCapture::null);
  EXPECT_EQ(terminal.mouse_shape, MouseShape::text);
  EXPECT_EQ(terminal.pwd(), "");
  // Stops fall on multiples of 8, here 8 and 96 (12 * 8); column 0 has none.
  EXPECT_TRUE(terminal.tabstops.get(8) && terminal.tabstops.get(96) && !terminal.tabstops.get(0));

  EXPECT_EQ(terminal.screens.active_key, ScreenKey::primary);
  EXPECT_EQ(terminal.screens.alternate, nullptr);
  const Screen& screen = terminal.screen();
  EXPECT_EQ(screen.cols(), 100);
  EXPECT_EQ(screen.rows(), 24);
  EXPECT_FALSE(screen.no_scrollback);
  EXPECT_EQ(screen.pages.explicit_max_size, 10'000'000u);
  EXPECT_SCREEN_INTACT(screen);
}

TEST(Terminal, AlternateScreenIsMadeOnFirstSelection) {
  CountingAllocator allocator;
  Terminal terminal = *Terminal::init(allocator, {.cols = 30, .rows = 5, .image_storage_limit = 1000});
  Screen* primary = terminal.screens.primary.get();

  // Success holds the screen that was active before, or null when the requested one is already
  // active, in which case no redraw is asked for.
  EXPECT_EQ(*terminal.selectScreen(ScreenKey::primary), nullptr);
  EXPECT_FALSE(terminal.flags.redraw);

  EXPECT_EQ(*terminal.selectScreen(ScreenKey::alternate), primary);
  EXPECT_TRUE(terminal.flags.redraw);
  Screen* alternate = terminal.screens.alternate.get();
  ASSERT_NE(alternate, nullptr);
  EXPECT_EQ(&terminal.screen(), alternate);
  EXPECT_EQ(alternate->cols(), 30);
  EXPECT_EQ(alternate->rows(), 5);
  EXPECT_TRUE(alternate->no_scrollback);
  EXPECT_EQ(alternate->image_storage_limit, 1000u);
  EXPECT_SCREEN_INTACT(*alternate);

  // Leaving the alternate screen doesn't destroy it: the same object comes back on the next
  // selection, so pointers to it survive the round trip.
  EXPECT_EQ(*terminal.selectScreen(ScreenKey::primary), alternate);
  EXPECT_EQ(*terminal.selectScreen(ScreenKey::alternate), primary);
  EXPECT_EQ(terminal.screens.alternate.get(), alternate);
}

TEST(Terminal, AlternateScreenWithoutMemoryLeavesThePrimaryActive) {
  const auto init = [](Allocator& allocator) { return *Terminal::init(allocator, {.cols = 30, .rows = 5}); };
  // Creation uses up the allowed allocations, so the first one that selectScreen makes is the one
  // that fails.
  FailingAllocator allocator(allocationsOf(init) + 1);
  Terminal terminal = init(allocator);
  EXPECT_EQ(terminal.selectScreen(ScreenKey::alternate).error(), Error::OutOfMemory);
  // The active key and the redraw flag may change only once the alternate screen exists; otherwise
  // the key would name a null screen.
  EXPECT_EQ(terminal.screens.active_key, ScreenKey::primary);
  EXPECT_EQ(terminal.screens.alternate, nullptr);
  EXPECT_FALSE(terminal.flags.redraw);
}

TEST(Terminal, EveryFailedAllocationOfCreationLeavesNothing) {
  // Fails the first allocation, then the second, and so on, until creation needs fewer than
  // fail_at and succeeds, which ends the loop.
  for (std::size_t fail_at = 1;; ++fail_at) {
    FailingAllocator allocator(fail_at);
    {
      const Result<Terminal> terminal = Terminal::init(allocator, {.cols = 600, .rows = 30});
      if (!allocator.failed()) {
        ASSERT_TRUE(terminal);
        EXPECT_TRUE(terminal->tabstops.get(592));
        break;
      }
      EXPECT_EQ(terminal.error(), Error::OutOfMemory) << fail_at;
    }
    // Read after the inner block, so the failed result is already destroyed and any byte still
    // live is a leak.
    EXPECT_EQ(allocator.live_bytes, 0u) << fail_at;
  }
}

// Refused before anything is allocated, where laying out its pages would
// take tens of gigabytes.
TEST(Terminal, GridTooLargeToHoldAllocatesNothing) {
  FailingAllocator allocator(1);
  LogCapture log;
  const Result<Terminal> made = Terminal::init(allocator, {.cols = 65535, .rows = 65535});
  ASSERT_FALSE(made);
  EXPECT_EQ(made.error(), Error::OutOfMemory);
  // The error alone proves little, since this allocator's first attempt would fail with
  // OutOfMemory too; zero attempts shows the size was refused beforehand.
  EXPECT_EQ(allocator.attempts(), 0u);
}

TEST(Terminal, WorkingDirectory) {
  CountingAllocator allocator;
  Terminal terminal = *Terminal::init(allocator, {.cols = 10, .rows = 2});
  ASSERT_TRUE(terminal.setPwd("/home/user"));
  EXPECT_EQ(terminal.pwd(), "/home/user");
  ASSERT_TRUE(terminal.setPwd(""));
  EXPECT_EQ(terminal.pwd(), "");
}

TEST(Terminal, MovedTerminalKeepsItsScreens) {
  CountingAllocator allocator;
  {
    Terminal terminal = *Terminal::init(allocator, {.cols = 10, .rows = 2});
    ASSERT_TRUE(terminal.selectScreen(ScreenKey::alternate));
    Screen* alternate = terminal.screens.alternate.get();
    const Terminal moved = std::move(terminal);
    // The screen keeps its address across the move, so the active screen must be found through the
    // new object.
    EXPECT_EQ(&moved.screen(), alternate);
  }
  EXPECT_EQ(allocator.live_bytes, 0u);
}

}  // namespace
}  // namespace nimbrel::terminal
