// The full reset: whatever state programs left behind, the terminal comes
// out as a new one of the same size, on fresh or cleared pages.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/ScreenIntegrity.h"
#include "terminal/TestStream.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;
using nimbrel::testing::FailingAllocator;
using nimbrel::testing::LogCapture;

// Output that changes every piece of state a reset returns: scrollback
// over more pages than a screen keeps at hand, cursor style, charset,
// protection, saved cursor, kitty keyboard flags, tab stops, modes, both
// margin pairs, the status display, and finally the alternate screen with
// text on it.
std::string messyOutput(std::uint16_t rows) {
  std::string out;
  for (int line = 0; line < 3 * rows + 30; ++line) out += "line " + std::to_string(line) + "\r\n";
  out += "\x1b[1;31m\x1b(0\x1b[1\"q\x1b" "7\x1b[>5u\x1b[3g";
  out += "\x1b[?7l\x1b[4h\x1b[?6h\x1b[5;10r\x1b[?69h\x1b[3;20s\x1b[1}";
  out += "\x1b]133;A;click_events=1\x07";
  out += "\x1b[?1049hon the alternate screen";
  return out;
}

// Everything a new terminal of the same options has after a reset.
void expectLikeNew(Terminal& terminal) {
  const Screen& screen = terminal.screen();
  ASSERT_SCREEN_INTACT(screen);
  EXPECT_EQ(terminal.screens.active_key, ScreenKey::primary);
  EXPECT_EQ(terminal.screens.alternate, nullptr);

  EXPECT_EQ(screen.pages.total_rows, terminal.rows) << "no scrollback left";
  EXPECT_EQ(screen.pages.viewport, PageList::Viewport::active);
  for (std::uint32_t y = 0; y < terminal.rows; ++y) EXPECT_EQ(rowText(screen, y), U"") << "row " << y;

  const Screen::Cursor& cursor = screen.cursor;
  EXPECT_EQ(cursor.x, 0);
  EXPECT_EQ(cursor.y, 0);
  EXPECT_EQ(cursor.style, Style{});
  EXPECT_EQ(cursor.style_id, 0u);
  EXPECT_FALSE(cursor.pending_wrap || cursor.protected_ || cursor.hyperlink);
  EXPECT_EQ(cursor.charset, CharsetState{});
  EXPECT_FALSE(screen.saved_cursor);
  EXPECT_EQ(screen.protected_mode, ProtectedMode::off);
  EXPECT_EQ(screen.kitty_keyboard, KittyKeyboardFlags{});
  EXPECT_EQ(screen.prompt_click, Screen::PromptClick::none);
  EXPECT_FALSE(screen.semantic_prompt_seen);

  EXPECT_EQ(terminal.modes.values, terminal.modes.defaults);
  EXPECT_EQ(terminal.scrolling_region,
            (ScrollingRegion{.top = 0, .bottom = std::uint16_t(terminal.rows - 1), .left = 0,
                             .right = std::uint16_t(terminal.cols - 1)}));
  EXPECT_EQ(terminal.status_display, Terminal::StatusDisplay::main);
  EXPECT_FALSE(terminal.previous_char);
  EXPECT_TRUE(terminal.flags.redraw);
}

// A tab from column 0 stops at 8, and a line wider than the screen wraps:
// the defaults that the reset brought back hold for printing too.
void expectPrintsLikeNew(StreamTerminal& t) {
  t.feed("\t");
  EXPECT_EQ(t.screen().cursor.x, 8);
  t.feed("\r" + std::string(t.terminal->cols + 1u, 'w'));
  EXPECT_EQ(rowText(t.screen(), 1), U"w") << "wraparound is back on";
  ASSERT_SCREEN_INTACT(t.screen());
}

class TerminalReset : public ::testing::TestWithParam<std::pair<std::uint16_t, std::uint16_t>> {};

TEST_P(TerminalReset, LeavesTheTerminalAsNew) {
  const auto [cols, rows] = GetParam();
  StreamTerminal t(cols, rows);
  Terminal& terminal = *t.terminal;
  ASSERT_TRUE(terminal.setTitle("kept"));
  terminal.colors.default_palette[1] = {1, 2, 3};
  terminal.colors.palette[1] = {9, 9, 9};
  terminal.colors.changed.set(1);
  terminal.colors.foreground.override_value = Rgb{4, 5, 6};
  t.feed(messyOutput(rows));
  ASSERT_NE(terminal.screens.alternate, nullptr);
  ASSERT_GT(terminal.screens.primary->pages.total_rows, rows);

  terminal.fullReset();

  expectLikeNew(terminal);
  EXPECT_EQ(terminal.colors.palette, terminal.colors.default_palette);
  EXPECT_TRUE(terminal.colors.changed.none());
  EXPECT_FALSE(terminal.colors.foreground.override_value);
  EXPECT_TRUE(terminal.flags.colors_changed);
  EXPECT_EQ(terminal.title(), "kept") << "the title is the window's, not reset";
  expectPrintsLikeNew(t);
}

// 1000 columns: the active area spans two pages.
INSTANTIATE_TEST_SUITE_P(Sizes, TerminalReset,
                         ::testing::Values(std::pair<std::uint16_t, std::uint16_t>{80, 24},
                                           std::pair<std::uint16_t, std::uint16_t>{1000, 60}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// Pins that others hold on the primary screen, such as a click or a search
// match, stay valid through a reset: the screen is the same one, emptied in
// place, and the pins are at its top-left cell, flagged as garbage. The
// alternate screen is gone, which its serial tells, even once a new one is
// made.
TEST(TerminalReset, KeepsPinsHeldOnThePrimaryScreenValid) {
  StreamTerminal t(20, 5);
  Terminal& terminal = *t.terminal;
  terminal.width_px = 200;
  terminal.height_px = 100;
  for (int line = 0; line < 30; ++line) t.feed("line " + std::to_string(line) + "\r\n");
  t.feed("\x1b_Ga=T,i=1,f=24,s=1,v=1;AAAA\x1b\\");
  Screen& primary = *terminal.screens.primary;
  const std::uint64_t primary_serial = primary.serial;
  ASSERT_EQ(primary.kitty_images.placements().size(), 1u);
  Result<TrackedPin> held = primary.pages.trackPin(*primary.pages.pin({point::Tag::screen, 3, 2}));
  ASSERT_TRUE(held);
  const TrackedPin outside = std::move(*held);
  const PageList& pages = primary.pages;
  ASSERT_TRUE(primary.select(Selection::untracked(*pages.pin({point::Tag::screen, 0, 1}),
                                                  *pages.pin({point::Tag::active, 4, 2}), false)));
  primary.selection_dirty = false;
  t.feed("\x1b[?1049hon the alternate screen");
  const std::uint64_t alternate_serial = terminal.screens.alternate->serial;
  EXPECT_NE(alternate_serial, primary_serial);

  terminal.fullReset();

  EXPECT_EQ(terminal.screens.primary.get(), &primary);
  EXPECT_EQ(primary.serial, primary_serial);
  EXPECT_EQ(terminal.screens.withSerial(alternate_serial), nullptr);
  EXPECT_EQ(*outside, (Pin{.node = pages.first, .garbage = true}));
  EXPECT_FALSE(primary.selection());
  EXPECT_TRUE(primary.selection_dirty);
  EXPECT_TRUE(primary.kitty_images.images().empty());
  EXPECT_TRUE(primary.kitty_images.placements().empty());
  expectLikeNew(terminal);
  expectPrintsLikeNew(t);

  t.feed("\x1b[?1049h");
  ASSERT_NE(terminal.screens.alternate, nullptr);
  EXPECT_EQ(terminal.screens.withSerial(alternate_serial), nullptr) << "a new alternate screen is another screen";
}

TEST(TerminalReset, KeepsTheScreenOptions) {
  CountingAllocator allocator;
  Terminal terminal = *Terminal::init(
      allocator, {.cols = 30, .rows = 7, .scrollback_limit = 3 * std_page_size, .image_storage_limit = 1234});
  terminal.fullReset();
  const Screen& screen = terminal.screen();
  EXPECT_EQ(screen.pages.explicit_max_size, 3 * std_page_size);
  EXPECT_EQ(screen.image_storage_limit, 1234u);
  EXPECT_FALSE(screen.no_scrollback);
  EXPECT_EQ(screen.cols(), 30);
  EXPECT_EQ(screen.rows(), 7);
}

// Every allocation fails in turn, once or for good. A reset that cannot lay
// out new pages logs and clears the old ones; either way the terminal ends
// as new and nothing leaks.
TEST(TerminalReset, OutOfMemoryLeavesTheTerminalAsNew) {
  constexpr std::uint16_t cols = 1000;
  constexpr std::uint16_t rows = 60;
  const std::string failed_line = "error(terminal): initPages failed err=error.OutOfMemory";
  bool cleared_in_place = false;
  for (const bool for_good : {false, true}) {
    for (std::size_t fail_at = 1;; ++fail_at) {
      FailingAllocator allocator(fail_at, for_good);
      {
        LogCapture log;
        Result<Terminal> made = Terminal::init(allocator, {.cols = cols, .rows = rows});
        if (made) {
          TerminalStream<RecordingHandler> stream{RecordingHandler(*made)};
          stream.nextSlice(messyOutput(rows));
          made->fullReset();
          SCOPED_TRACE("failing from allocation " + std::to_string(fail_at));
          expectLikeNew(*made);
          const std::vector<std::string> lines = log.lines();
          cleared_in_place |= std::ranges::find(lines, failed_line) != lines.end();
        }
      }
      ASSERT_EQ(allocator.live_bytes, 0u) << "failing from allocation " << fail_at;
      if (!allocator.failed()) break;
    }
  }
  EXPECT_TRUE(cleared_in_place) << "some walk step must fail the new pages";
}

}  // namespace
}  // namespace nimbrel::terminal
