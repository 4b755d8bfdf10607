/*
 * Checks what a resize writes, which frames it leaves and how it ends when memory runs out. Most
 * cases start from a TestUi, which has resized once and discarded that output, so the text
 * compared comes from the later call alone. The allocation test builds its interfaces itself,
 * because it needs its own allocators.
 */
#include "tui/Ui.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TestAllocators.h"
#include "tui/UiTesting.h"

namespace nimbrel::tui {
namespace {

using namespace testing;

TEST(UiResize, ReturnsToTheOriginAndErases) {
  struct Case {
    bool alt_screen;
    std::uint16_t cursor_row;
    std::string written;
  };
  // The saved row decides the number of reverse indexes on the primary screen; on the alternate
  // screen a row of 3 changes nothing, as one cursor home is enough.
  const Case cases[] = {
      {false, 0, "\r\x1b[m\x1b[J|"},
      {false, 3, "\x1bM\x1bM\x1bM\r\x1b[m\x1b[J|"},
      {true, 3, "\x1b[H\x1b[m\x1b[J|"},
  };
  for (const Case& c : cases) {
    TestUi test(4, 3, c.alt_screen);
    test.ui.state.cursor = {c.cursor_row, 2};
    ASSERT_TRUE(test.ui.resize(heapAllocator(), test.out, {.rows = 5, .cols = 7}));
    EXPECT_EQ(test.out.take(), c.written) << c.alt_screen << " " << c.cursor_row;
    EXPECT_EQ(test.ui.state.cursor, CursorPosition{});
  }
}

TEST(UiResize, MakesBlankFramesOfTheNewSize) {
  TestUi test(2, 1);
  // Stored after the constructor's resize, so only the resize below can bring it into the screen.
  test.input.caps.width_method.store(WidthMethod::unicode);
  // This text and the visible cursor must both be gone afterwards, since a resize starts from a
  // new Screen.
  test.at(0, 0).char_.grapheme = "x";
  test.ui.screen.cursor_vis = true;
  ASSERT_TRUE(test.ui.resize(heapAllocator(), test.out, {.rows = 2, .cols = 3, .x_pixel = 30, .y_pixel = 40}));
  const Screen& screen = test.ui.screen;
  EXPECT_EQ(screen.cells.size(), 6u);
  EXPECT_EQ(screen.width_pix, 30);
  EXPECT_EQ(screen.height_pix, 40);
  EXPECT_FALSE(screen.cursor_vis);
  EXPECT_EQ(screen.width_method, WidthMethod::unicode);
  for (const Cell& cell : screen.cells) EXPECT_EQ(cell.char_.grapheme, " ");
  ASSERT_EQ(test.ui.last.cells.size(), 6u);
  for (const LastCell& cell : test.ui.last.cells) {
    EXPECT_EQ(view(cell.char_), " ");
    EXPECT_TRUE(cell.default_);
  }
}

TEST(UiResize, AnEmptyTerminalGivesFramesWithoutCells) {
  // 0 columns by 3 rows is 0 cells, so the screen allocates nothing, yet a render still sends its
  // framing sequences.
  TestUi test(0, 3);
  EXPECT_TRUE(test.ui.screen.cells.empty());
  EXPECT_TRUE(test.ui.last.cells.empty());
  EXPECT_EQ(test.render(), std::string(sync_on) + std::string(hide_cursor) + "\r" + std::string(sgr_reset) +
                               std::string(sync_off) + "|");
}

// Every allocation of a resize fails in turn: both frames are left empty,
// and the reset frees nothing that is gone.
TEST(UiResize, AFailedAllocationLeavesBothFramesEmpty) {
  std::size_t first_resize = 0;
  {
    nimbrel::testing::CountingAllocator counting;
    InputState input;
    Ui ui(input);
    RecordingWriter out;
    ASSERT_TRUE(ui.resize(counting, out, {.rows = 2, .cols = 2}));
    // Taken before the reset, so it counts the allocations of one resize alone.
    first_resize = counting.allocations;
    ui.deinit(&counting, out);
  }
  // Starts past the first resize, which has to succeed. If each resize made 2 allocations, rounds
  // 3 and 4 would fail in the second resize, and round 5 would succeed and end the loop.
  for (std::size_t failing = first_resize + 1;; ++failing) {
    nimbrel::testing::FailingAllocator allocator(failing);
    InputState input;
    // Each round needs a new interface, because one is not used again after its reset.
    Ui ui(input);
    RecordingWriter out;
    ASSERT_TRUE(ui.resize(allocator, out, {.rows = 2, .cols = 2}));
    const Result<void> resized = ui.resize(allocator, out, {.rows = 3, .cols = 4});
    if (resized) {
      ui.deinit(&allocator, out);
      EXPECT_EQ(allocator.live_bytes, 0u);
      break;
    }
    EXPECT_EQ(resized.error(), Error::OutOfMemory);
    EXPECT_TRUE(ui.screen.cells.empty()) << failing;
    EXPECT_EQ(ui.screen.width * ui.screen.height, 0) << failing;
    EXPECT_TRUE(ui.last.cells.empty()) << failing;
    EXPECT_EQ(ui.last.width * ui.last.height, 0) << failing;
    ui.deinit(&allocator, out);
    // Covers the first resize's cells as well as screen cells made just before the last frame's
    // rebuild failed.
    EXPECT_EQ(allocator.live_bytes, 0u) << failing;
  }
}

}  // namespace
}  // namespace nimbrel::tui
