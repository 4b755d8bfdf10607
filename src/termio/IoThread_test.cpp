// The io thread over a pseudo-terminal pair: the test plays the child on the
// slave, in raw mode, so what the thread writes arrives byte for byte.

#include "termio/IoThread.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/LogCapture.h"
#include "terminal/PageList.h"
#include "termio/TestIoStream.h"
#include "termio/TestOrdinaryAccount.h"
#include "termio/TestPtyPair.h"

namespace nimbrel::termio {
namespace {

using testing::eventually;
using testing::IoThreadFixture;

std::string windowSize(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return "none";
  return fmt::format("{}x{} {}x{}px", size.ws_col, size.ws_row, size.ws_xpixel, size.ws_ypixel);
}

std::string pattern(std::size_t length) {
  std::string text;
  for (std::size_t i = 0; text.size() < length; ++i) text += std::to_string(i) + ",";
  text.resize(length);
  return text;
}

TEST(IoThread, WritesReachTheChildInOrder) {
  IoThreadFixture t;
  ASSERT_GE(t.slave, 0);
  const std::string long_write = pattern(200);
  t.send("ab");
  t.send(long_write);
  t.send(IoMessage{.linefeed_mode = {.on = true}});
  t.send("a\rb");
  t.send(IoMessage{.linefeed_mode = {.on = false}});
  t.send("c\r");
  const std::string expected = "ab" + long_write + "a\r\nb" + "c\r";
  EXPECT_EQ(t.readSlave(expected.size()), expected);
}

// The child does not read: the writes wait in the queue while the loop goes
// on with other messages, and all of them arrive once it reads.
TEST(IoThread, AChildThatDoesNotReadStallsNothing) {
  IoThreadFixture t;
  ASSERT_GE(t.slave, 0);
  const std::string mebibyte = pattern(1 << 20);
  t.send(mebibyte);
  t.feedOutput("still serving");
  EXPECT_TRUE(eventually([&] { return t.row(0) == "still serving"; }));
  EXPECT_EQ(t.readSlave(mebibyte.size()), mebibyte);
}

TEST(IoThread, ResizesWithin25MsApplyOnlyTheLastOnce) {
  IoThreadFixture t;
  ASSERT_GE(t.slave, 0);
  const SurfaceSize first{.screen_width = 400, .screen_height = 200, .cell_width = 10, .cell_height = 20};
  const SurfaceSize second{.screen_width = 305, .screen_height = 410, .cell_width = 10, .cell_height = 20,
                           .padding_top = 5, .padding_bottom = 5, .padding_right = 2, .padding_left = 3};
  const testing::Clock::time_point sent = testing::Clock::now();
  t.send(IoMessage{.resize = {.size = first}});
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  t.send(IoMessage{.resize = {.size = second}});
  ASSERT_TRUE(eventually([&] { return !t.renderer.resizes().empty(); }));
  const auto delay = t.renderer.resizes()[0].at - sent;
  EXPECT_GE(delay, std::chrono::milliseconds(24));
  EXPECT_LT(delay, std::chrono::milliseconds(250)) << "about 25 ms after the first";
  EXPECT_EQ(windowSize(t.slave), "30x20 300x400px");
  {
    std::lock_guard lock(t.renderer_state);
    EXPECT_EQ(t.terminal.cols, 30);
    EXPECT_EQ(t.terminal.rows, 20);
    EXPECT_EQ(t.terminal.width_px, 300u);
  }
  // Nothing can signal that no second resize comes: wait past its time.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(t.renderer.resizes().size(), 1u);
  EXPECT_EQ(t.renderer.resizes()[0].size.screen_width, 305u);
}

TEST(IoThread, SizeReportsFollowTheAppliedSize) {
  IoThreadFixture t;
  ASSERT_GE(t.slave, 0);
  t.send(IoMessage{.resize = {.size = {.screen_width = 800, .screen_height = 600, .cell_width = 10, .cell_height = 20}}});
  ASSERT_TRUE(eventually([&] { return !t.renderer.resizes().empty(); }));
  t.send(IoMessage{.size_report = {.kind = SizeReport::csi_18_t}});
  t.send(IoMessage{.size_report = {.kind = SizeReport::csi_14_t}});
  EXPECT_EQ(escaped(t.readSlave(22)), "ESC[8;30;80tESC[4;600;800t");

  // Turning the mode on reports the size at once; paddings wider than the
  // screen leave one cell, which the mode reports too.
  t.writeSlave("\x1b[?2048h");
  EXPECT_EQ(escaped(t.readSlave(21)), "ESC[48;30;80;600;800t");
  t.send(IoMessage{.resize = {.size = {.screen_width = 100, .screen_height = 100, .cell_width = 10, .cell_height = 20,
                                       .padding_top = 80, .padding_bottom = 80, .padding_right = 60,
                                       .padding_left = 60}}});
  EXPECT_EQ(escaped(t.readSlave(15)), "ESC[48;1;1;20;10t");
  EXPECT_EQ(windowSize(t.slave), "1x1 0x0px");
}

// A grid the page bound refuses reaches neither the terminal nor the
// child: the window and the size reports keep the grid there is, and the
// renderer hears of nothing. The next grid that fits is taken as usual.
TEST(IoThread, ARefusedGridReachesNeitherTheChildNorTheSizeReports) {
  nimbrel::testing::LogCapture captured;
  IoThreadFixture t;
  ASSERT_GE(t.slave, 0);
  ASSERT_FALSE(terminal::PageList::fitsGridBound(65535, 65535));
  t.send(IoMessage{.resize = {.size = {.screen_width = 65535, .screen_height = 65535, .cell_width = 1,
                                       .cell_height = 1}}});
  ASSERT_TRUE(eventually([&] {
    return std::ranges::count(captured.lines(), "warning(io_thread): error during resize err=error.OutOfMemory") == 1;
  }));
  EXPECT_EQ(windowSize(t.slave), "80x24 800x480px");
  t.send(IoMessage{.size_report = {.kind = SizeReport::csi_18_t}});
  t.send(IoMessage{.size_report = {.kind = SizeReport::csi_14_t}});
  EXPECT_EQ(escaped(t.readSlave(22)), "ESC[8;24;80tESC[4;480;800t");
  EXPECT_TRUE(t.renderer.resizes().empty());
  {
    std::lock_guard lock(t.renderer_state);
    EXPECT_EQ(t.terminal.cols, 80);
    EXPECT_EQ(t.terminal.rows, 24);
  }

  t.send(
      IoMessage{.resize = {.size = {.screen_width = 650, .screen_height = 190, .cell_width = 10, .cell_height = 20}}});
  ASSERT_TRUE(eventually([&] { return !t.renderer.resizes().empty(); }));
  EXPECT_EQ(windowSize(t.slave), "65x9 650x190px");
}

TEST(IoThread, OutputShowsAndQueriesAreAnswered) {
  IoThreadFixture t;
  ASSERT_GE(t.slave, 0);
  t.writeSlave("hello\x1b[c");
  EXPECT_EQ(escaped(t.readSlave(12)), "ESC[?62;22;52c");
  EXPECT_EQ(t.row(0), "hello");
  EXPECT_GT(t.renderer.cursor_resets.load(), 0);
}

// 200 replies while the io thread feeds the stream itself: more than its
// mailbox holds, which it must not wait on.
TEST(IoThread, FedOutputHasAllItsRepliesWritten) {
  IoThreadFixture t;
  ASSERT_GE(t.slave, 0);
  std::string queries;
  for (int i = 0; i < 200; ++i) queries += "\x1b[c";
  t.feedOutput(queries);
  std::string replies;
  for (int i = 0; i < 200; ++i) replies += "\x1b[?62;22;52c";
  EXPECT_EQ(t.readSlave(replies.size()), replies);
}

TEST(IoThread, ACrashOnTheThreadIsReportedAsTheIoOfItsSurface) {
  IoThreadFixture t;
  EXPECT_TRUE(t.backend.crash_context.present);
  EXPECT_EQ(t.backend.crash_context.type, crash::ThreadType::io);
  EXPECT_EQ(t.backend.crash_context.size, &t.crash_size);
}

TEST(IoThread, AFailedStartIsShownAndTheThreadStillStops) {
  nimbrel::testing::LogCapture captured;
  {
    IoThreadFixture t(Error::OpenptyFailed);
    ASSERT_TRUE(eventually([&] { return t.row(0) == "Your system cannot allocate any more pty devices."; }));
    std::lock_guard lock(t.renderer_state);
    EXPECT_FALSE(t.terminal.modes.get(terminal::Mode::cursor_visible));
  }
  EXPECT_THAT(captured.lines(),
              ::testing::IsSupersetOf({"warning(io_thread): error in io thread err=error.OpenptyFailed",
                                       "warning(io_thread): abrupt io thread exit detected, starting the event loop "
                                       "again to drain mailbox"}));
}

TEST(IoThread, OtherStartFailuresNameTheError) {
  IoThreadFixture t(Error::SystemResources);
  ASSERT_TRUE(eventually([&] { return t.row(0) == "error starting IO thread: error.SystemResources"; }));
  // Messages are still taken off the mailbox, and dropped.
  for (int i = 0; i < 100; ++i) t.send("dropped");
}

// Pseudo-terminals and descriptor limits differ for an ordinary account; the
// tests above run again as one, from a copy of this program it can read.
TEST(IoThread, TheSameHoldsForAnOrdinaryAccount) {
  testing::rerunAsOrdinaryAccount("IoThread*.*:IoReader.*:PtyWriter.*-*OrdinaryAccount");
}

}  // namespace
}  // namespace nimbrel::termio
