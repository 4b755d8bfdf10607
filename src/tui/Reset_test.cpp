/*
 * These tests pin what Ui::deinit writes when the terminal is given back, and which state it
 * leaves. Each sets mode flags or allocates frames, runs deinit against a recording writer, and
 * checks the bytes, the flags or the live memory. The order of operations matters throughout,
 * because after the first few writes a failure ends the reset and the remaining flags must stay
 * set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestAllocators.h"
#include "tui/Ui.h"
#include "tui/UiTesting.h"

namespace nimbrel::tui {
namespace {

using namespace testing;

// The cursor row of 1 leaves no trace in the expected bytes: with the alternate screen on, the
// reset homes the cursor instead of climbing back row by row.
void everyMode(Ui& ui) {
  ui.screen.cursor_shape = 2;
  ui.state = {.cursor = {1, 0},
              .alt_screen = true,
              .kitty_keyboard = true,
              .bracketed_paste = true,
              .mouse = true,
              .color_scheme_updates = true,
              .changed_default_fg = true,
              .changed_default_bg = true,
              .changed_cursor_color = true};
  ui.input.in_band_resize.store(true);
}

TEST(Reset, UndoesOnlyTheModesSwitchedOnInItsOrder) {
  struct Case {
    const char* what;
    void (*set)(Ui&);
    std::string written;
  };
  // On the primary screen the saved row counts and the column does not: from row 2 a carriage
  // return and two reverse indexes reach the origin. The two bars that end the alternate screen
  // case are the flush after leaving that screen and the closing one.
  const Case cases[] = {
      {"primary screen after a render",
       [](Ui& ui) { ui.state.cursor = {2, 5}; },
       "\x1b[?25h\x1b[m\r\x1bM\x1bM\x1b[J|"},
      {"alternate screen, mouse and bracketed paste",
       [](Ui& ui) { ui.state.alt_screen = ui.state.mouse = ui.state.bracketed_paste = true; },
       "\x1b[?25h\x1b[m\x1b[?1002;1003;1004;1006;1016l|\x1b[?2004l|\x1b[H\x1b[J\x1b[?1049l||"},
      {"a cursor shape", [](Ui& ui) { ui.screen.cursor_shape = 3; }, "\x1b[?25h\x1b[m\x1b[0 q\r\x1b[J|"},
      {"every mode", everyMode,
       "\x1b[?25h\x1b[m\x1b[0 q\x1b[<u\x1b[?1002;1003;1004;1006;1016l|\x1b[?2004l|\x1b[H\x1b[J\x1b[?1049l|"
       "\x1b[?2031l\x1b[?2048l\x1b]110\x1b\\\x1b]111\x1b\\\x1b]112\x1b\\|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputState input;
    Ui ui(input);
    c.set(ui);
    RecordingWriter out;
    ui.deinit(nullptr, out);
    EXPECT_EQ(out.take(), c.written);
  }
}

// The reset of every mode, one write or flush ("|") at a time.
std::vector<std::string> everyModeOperations() {
  return {{"\x1b[?25h"},
          {"\x1b[m"},
          {"\x1b[0 q"},
          {"\x1b[<u"},
          {"\x1b[?1002;1003;1004;1006;1016l"},
          {"|"},
          {"\x1b[?2004l"},
          {"|"},
          {"\x1b[H"},
          {"\x1b[J"},
          {"\x1b[?1049l"},
          {"|"},
          {"\x1b[?2031l"},
          {"\x1b[?2048l"},
          {"\x1b]110\x1b\\"},
          {"\x1b]111\x1b\\"},
          {"\x1b]112\x1b\\"},
          {"|"}};
}

TEST(Reset, AFailedWriteStopsWhereTheOrderSays) {
  const std::vector<std::string> operations = everyModeOperations();
  // The steps' flags, by the index of the operation that finishes each.
  const std::vector<std::pair<std::size_t, bool UiState::*>> flag_done = {
      {3, &UiState::kitty_keyboard}, {7, &UiState::bracketed_paste}, {11, &UiState::alt_screen},
      {12, &UiState::color_scheme_updates}, {14, &UiState::changed_default_fg},
      {15, &UiState::changed_default_bg}, {16, &UiState::changed_cursor_color}};
  for (std::size_t failing = 0; failing < operations.size(); ++failing) {
    SCOPED_TRACE(failing);
    InputState input;
    Ui ui(input);
    everyMode(ui);
    // The writer counts operations from 1 while the list is indexed from 0. Failing just once lets
    // the test tell a reset that stopped from one that went on.
    RecordingWriter out(failing + 1, RecordingWriter::Failing::once);
    ui.deinit(nullptr, out);

    // The first three are tried one by one; a failure later ends the reset.
    const bool stops = failing >= 3;
    std::string expected;
    for (std::size_t i = 0; i < operations.size(); ++i) {
      if (i == failing) {
        if (stops) break;
        continue;
      }
      expected += operations[i];
    }
    EXPECT_EQ(out.take(), expected);
    // A flag stays set when the failure comes at or before the operation that finishes its step.
    // With a failure at 7 the paste sequence is out but its flag remains, while the keyboard flag,
    // done at 3, is cleared. A failure at 0 to 2 leaves none of these set.
    for (const auto& [done_at, flag] : flag_done) EXPECT_EQ(ui.state.*flag, stops && failing <= done_at);
    EXPECT_EQ(input.in_band_resize.load(), stops && failing <= 13);
    EXPECT_TRUE(ui.state.mouse);  // nothing clears it
  }
}

TEST(Reset, FreesTheFramesOnlyWithAnAllocator) {
  nimbrel::testing::CountingAllocator allocator;
  InputState input;
  Ui ui(input);
  RecordingWriter out;
  ASSERT_TRUE(ui.resize(allocator, out, {.rows = 2, .cols = 3}));
  const std::size_t live = allocator.live_bytes;
  ASSERT_GT(live, 0u);
  // Without an allocator the modes are still reset, but the call returns before freeing, so the 2
  // by 3 cells remain. The second call must then release both the screen and the last frame to
  // bring the count to zero.
  ui.deinit(nullptr, out);
  EXPECT_EQ(allocator.live_bytes, live);
  EXPECT_EQ(ui.screen.cells.size(), 6u);
  ui.deinit(&allocator, out);
  EXPECT_EQ(allocator.live_bytes, 0u);
}

}  // namespace
}  // namespace nimbrel::tui
