/*
 * Drives a surface's resize calls and checks every place a new size must reach. The first two
 * tests work on a TestSurface and take the queued resize off the io mailbox themselves, through
 * sentSize, so log lines, padding and the sent size can be compared at once. The last one starts a
 * real child on a pseudo-terminal; there the size takes effect on the io thread, so the test polls
 * for the grid and for the shell's answer before it counts what the renderer was told.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "renderer/TestMailbox.h"
#include "support/LogCapture.h"
#include "surface/TestPtySurface.h"
#include "surface/TestSurface.h"

namespace nimbrel::surface {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::string_view small_grid =
    "warning(surface): WARNING: very small terminal grid detected with padding set. Is your padding reasonable?";

// The size the io thread was sent, and what it had before.
termio::SurfaceSize sentSize(CoreSurface& surface) {
  // Popping consumes the message and the second pop demands an empty mailbox, so this works once
  // per resize and fails if anything else was queued.
  const std::optional<termio::IoMessage> message = surface.io_mailbox.pop();
  EXPECT_TRUE(message && message->tag() == termio::IoMessage::Tag::resize);
  EXPECT_FALSE(surface.io_mailbox.pop()) << "one message per size";
  return message ? message->resize.size : termio::SurfaceSize{};
}

// Covers padding that leaves too few cells, which warns, and a small grid without padding, which
// does not: 100 px less 40 px of padding is 60 px, or 2 columns of 24 px, while one bare column of
// 10 px stays quiet.
TEST(SetScreenSize, WarnsOfAGridThePaddingLeavesNoRoomFor) {
  struct Case {
    std::string_view reason;
    termio::SurfaceSize size;
    std::uint32_t width;
    std::uint32_t height;
    // One line for each direction that is too small, so 20 by 10 px with 1 px of padding at the
    // left and top gives two.
    std::size_t warnings;
  };
  const Case cases[] = {
      {"60 px leave 2 columns", {.cell_width = 24, .cell_height = 10, .padding_right = 20, .padding_left = 20}, 100,
       100, 1},
      {"padding wider than the surface", {.cell_width = 10, .cell_height = 10, .padding_left = 200}, 100, 100, 1},
      {"no padding, one column", {.cell_width = 10, .cell_height = 10}, 10, 100, 0},
      {"a tiny grid both ways", {.cell_width = 10, .cell_height = 10, .padding_top = 1, .padding_left = 1}, 20, 10, 2},
      {"room enough", {.cell_width = 10, .cell_height = 10, .padding_top = 5, .padding_left = 5}, 100, 100, 0},
  };
  for (const Case& c : cases) {
    TestSurface s(10, 5);
    s.surface->size = c.size;
    // Starts after the surface is made, so that only lines logged by the resize are compared.
    nimbrel::testing::LogCapture captured;
    s.surface->setScreenSize(c.width, c.height);
    EXPECT_EQ(captured.lines(), std::vector<std::string>(c.warnings, std::string(small_grid))) << c.reason;
    termio::SurfaceSize expected = c.size;
    expected.screen_width = c.width;
    expected.screen_height = c.height;
    const termio::SurfaceSize sent = sentSize(*s.surface);
    // Compares all fields in one go, so a change to the padding of any side fails, not just of
    // those a case sets.
    EXPECT_EQ(std::memcmp(&sent, &expected, sizeof sent), 0) << c.reason << ": the padding stays as it was";
  }
}

// With balancing on, padding is worked out afresh from the configured points: 4 points at scale 2
// are 8 px a side, 16 px across, and 2 points at scale 1 are 4 px down.
TEST(SetScreenSize, BalancesTheConfiguredPaddingOnEveryCall) {
  // The application's size call is the same resize.
  for (const auto resize : {&CoreSurface::setScreenSize, &CoreSurface::sizeCallback}) {
    TestSurface s(10, 5, {"--window-padding-balance=true", "--window-padding-x=4", "--window-padding-y=2"});
    s.surface->content_scale = {2, 1};
    // The 99s stand for padding left by an earlier size. Were the grid computed from them, 105 px
    // would leave 6 px, less than one column.
    s.surface->size = {.cell_width = 10, .cell_height = 20, .padding_top = 99, .padding_left = 99};
    nimbrel::testing::LogCapture captured;
    (s.surface.get()->*resize)(105, 64);
    const termio::SurfaceSize sent = sentSize(*s.surface);
    // 105 - 16 px of padding hold 8 columns, leaving 25 px: 12 each side; 64 -
    // 4 px hold 3 rows, leaving 4: 2 each side.
    EXPECT_EQ(sent.padding_left, 12u);
    EXPECT_EQ(sent.padding_right, 12u);
    EXPECT_EQ(sent.padding_top, 2u);
    EXPECT_EQ(sent.padding_bottom, 2u);
    EXPECT_EQ(s.surface->size.padding_left, 12u) << "the surface keeps the size it sent";
    EXPECT_EQ(s.surface->crash_size.load(), sent) << "a crash reports the size sent";
    EXPECT_THAT(captured.lines(), IsEmpty());
  }
}

// A new size reaches the terminal's grid, the window size the shell reads
// from the pseudo-terminal, and the renderer, which hears of it once.
TEST(SizeCallback, ResizesTheTerminalThePtyAndTheRendererOnce) {
  // The child prints the window size only after it reads a line, so nothing shows until the test
  // sends a newline.
  testing::PtySurface pty("while read line; do stty size; done",
                          {.screen_width = 800, .screen_height = 480, .cell_width = 10, .cell_height = 20});
  CoreSurface& surface = pty.surface;
  renderer::Mailbox surface_renderer;
  surface.renderer_mailbox = &surface_renderer;
  ASSERT_TRUE(pty.start());
  // Resizes recorded up to here are not this test's concern, so the later check is relative to
  // this count.
  const std::size_t resizes_before = pty.renderer.resizes().size();

  surface.sizeCallback(505, 243);  // 50 columns and 12 rows, with pixels to spare
  const auto resized = [&] {
    // The io thread may be resizing the terminal at this moment, so both fields are read under the
    // mutex.
    const std::lock_guard lock(surface.renderer_state_mutex);
    return surface.terminal.cols == 50 && surface.terminal.rows == 12;
  };
  ASSERT_TRUE(termio::testing::eventually(resized));
  // Each try sends a new newline, because a line read before the pseudo-terminal was resized
  // prints the old size. stty gives rows first, hence "12 50".
  EXPECT_TRUE(termio::testing::eventually([&] {
    surface.io_mailbox.send(*termio::IoMessage::writeReq(heapAllocator(), {reinterpret_cast<const std::uint8_t*>("\n"), 1}),
                            nullptr);
    surface.io_mailbox.notify();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return pty.shows(U"12 50");
  }));

  const std::vector<termio::testing::RecordingRenderer::Resize> told = pty.renderer.resizes();
  ASSERT_EQ(told.size(), resizes_before + 1);
  EXPECT_EQ(told.back().size.screen_width, 505u);
  EXPECT_EQ(told.back().size.screen_height, 243u);
  EXPECT_EQ(renderer::testing::drainTags(surface_renderer), std::vector<renderer::Message::Tag>{})
      << "nothing goes to the renderer beside the io thread's resize";
}

}  // namespace
}  // namespace nimbrel::surface
