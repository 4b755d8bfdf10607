/*
 * Feeds raw terminal bytes through a VT parser into a control-mode driver and checks whether a
 * viewer exists, which commands reach the sink and which lines are logged. `Driven` joins the
 * parts, and `Recorder` stands at the far end, keeping what the driver writes or refusing it.
 * Scenarios that need a running viewer first feed `start`, which leaves the DCS open so that later
 * feeds continue the same stream.
 */
#include "terminal/tmux/ControlDriver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "terminal/TestFeed.h"
#include "terminal/TestScreen.h"
#include "terminal/tmux/TestLayouts.h"

namespace nimbrel::terminal::tmux {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Recorder final : ControlDriver::CommandSink {
  Result<void> writeCommand(std::string_view text) noexcept override {
    // A refused command is not recorded, so `written` holds accepted commands alone.
    if (refuse) return std::unexpected(Error::OutOfMemory);
    written.emplace_back(text);
    return {};
  }
  std::vector<std::string> written;
  bool refuse = false;
};

// A driver fed through the VT parser, as a terminal's output reaches it.
struct Driven {
  explicit Driven(std::uint64_t max_bytes = ControlDriver::default_max_bytes) : driver(heapAllocator(), max_bytes) {}

  void feed(std::string_view bytes) {
    for (const char byte : bytes) {
      // One byte can yield several actions or none; empty slots are skipped and the rest go to the
      // driver in the parser's order.
      for (const std::optional<Parser::Action>& action : parser.next(std::uint8_t(byte), osc)) {
        if (action) driver.dispatch(*action, sink);
      }
    }
  }

  Recorder sink;
  ControlDriver driver;
  Parser parser;
  RecordingOsc osc;
};

constexpr std::string_view start = "\x1bP1000p%begin 1 1 0\r\n%end 1 1 0\r\n%session-changed $0 s\r\n";

TEST(ControlDriver, WritesTheViewersCommands) {
  nimbrel::testing::LogCapture quiet;
  Driven d;
  d.feed(start);
  ASSERT_NE(d.driver.viewer(), nullptr);
  EXPECT_THAT(d.sink.written, ElementsAre("display-message -p '#{version}'\n"));
  // The reply to the version query, which lets the viewer send its next command.
  d.feed("%begin 1 2 1\r\n3.3a\r\n%end 1 2 1\r\n");
  EXPECT_EQ(d.sink.written.back(), "list-windows -F '#{session_id} #{window_id} #{window_width} #{window_height} "
                                   "#{window_layout}'\n");
  d.feed("%begin 1 3 1\r\n$0 @1 20 4 " + testing::withChecksum("20x4,0,0,5") + "\r\n%end 1 3 1\r\n");
  ASSERT_EQ(d.driver.viewer()->panes().size(), 1u);
  // UTF-8 inside the DCS reaches the pane whole.
  d.feed("%output %5 \xe4\xb8\xad\\033[1mb\r\n");
  const Screen& screen = d.driver.viewer()->panes()[0]->terminal.screen();
  EXPECT_EQ(readActive(screen, 0, 0).text, U"\u4e2d");
  // The wide character fills columns 0 and 1, so "b" lands in column 2. The escaped `\033[1m`
  // before it becomes a bold sequence and takes no cell.
  EXPECT_EQ(readActive(screen, 2, 0).text, U"b");
  d.feed("\x1b\\");
  EXPECT_EQ(d.driver.viewer(), nullptr);
}

TEST(ControlDriver, OnlyControlModeStartsAViewer) {
  // Each differs from ESC P 1000 p in one respect: a second parameter, a `$`, another final byte,
  // no parameter, another number.
  for (const std::string_view dcs : {"\x1bP1000;1p", "\x1bP$1000p", "\x1bP1000q", "\x1bPp", "\x1bP999p"}) {
    Driven d;
    d.feed(std::string(dcs) + "%begin 1 1 0\r\n%end 1 1 0\r\n%session-changed $0 s\r\n");
    EXPECT_EQ(d.driver.viewer(), nullptr) << dcs.substr(1);
    EXPECT_THAT(d.sink.written, IsEmpty());
  }
}

TEST(ControlDriver, ANewControlModeReplacesTheViewer) {
  nimbrel::testing::LogCapture quiet;
  Driven d;
  d.feed(start);
  ASSERT_EQ(d.driver.viewer()->state(), viewer::Viewer::State::command_queue);
  // Control mode begins again before the first one ended.
  const std::uint16_t params[] = {1000};
  // Calling the driver directly skips the parser, so no unhook comes between the two hooks. The
  // state then tells a fresh viewer from the old one.
  d.driver.hook({"", params, 'p'}, d.sink);
  ASSERT_NE(d.driver.viewer(), nullptr);
  EXPECT_EQ(d.driver.viewer()->state(), viewer::Viewer::State::startup_block);
}

TEST(ControlDriver, AParserFailureEndsTheViewerAtOnce) {
  nimbrel::testing::LogCapture captured;
  Driven d(64);
  d.feed(start);
  ASSERT_NE(d.driver.viewer(), nullptr);
  // 11 bytes of prefix and 64 of text make a 75-byte line, over the limit of 64, while the lines
  // of `start` fit. The viewer must go before any string terminator arrives.
  d.feed("%output %1 " + std::string(64, 'x'));
  EXPECT_EQ(d.driver.viewer(), nullptr);
  EXPECT_THAT(captured.lines(), ::testing::Contains("info(terminal_dcs): error putting byte into DCS handler "
                                                    "err=error.OutOfMemory"));
  d.feed("\r\n%session-changed $0 s\r\n\x1b\\");
  EXPECT_EQ(d.driver.viewer(), nullptr);
  // The one command is from `start`: the session line fed after the failure must not start a
  // viewer again.
  EXPECT_EQ(d.sink.written.size(), 1u);
}

TEST(ControlDriver, ACommandTmuxCannotBeSentIsLoggedForItsAction) {
  nimbrel::testing::LogCapture captured;
  Driven d;
  d.sink.refuse = true;
  d.feed(start);
  EXPECT_THAT(d.sink.written, IsEmpty());
  // The command falls due while a byte of the DCS is being handled, hence `.dcs_put`.
  EXPECT_THAT(captured.lines(), ::testing::Contains("warning(io_handler): error handling VT action action=.dcs_put "
                                                    "err=error.OutOfMemory"));
}

TEST(ControlDriver, LogsEventsAndActions) {
  nimbrel::testing::LogCapture captured;
  Driven d;
  d.feed(start);
  // The whole log in order: the command is logged after the session event that causes it. The name
  // prints as byte values, 115 being "s".
  EXPECT_THAT(captured.lines(),
              ElementsAre("info(io_handler): tmux control mode event cmd=terminal.tmux.control.Notification{ .enter = "
                          "void }",
                          "info(io_handler): tmux control mode event cmd=terminal.tmux.control.Notification{ "
                          ".block_end = \"\" }",
                          "info(io_handler): tmux control mode event cmd=terminal.tmux.control.Notification{ "
                          ".session_changed = .{ .id = 0, .name = { 115 } } }",
                          "info(io_handler): tmux viewer action=terminal.tmux.viewer.Viewer.Action{ .command = "
                          "\"display-message -p '#{version}'\" }"));
}

}  // namespace
}  // namespace nimbrel::terminal::tmux
