// Requests a program makes through DCS strings, answered by the io stream:
// terminfo capabilities by hex name, the value of a setting, and tmux's
// control mode run through the viewer.

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/Screen.h"
#include "terminal/TestStream.h"
#include "terminal/tmux/TestLayouts.h"
#include "termio/TestIoStream.h"

namespace nimbrel::termio {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using State = IoHandler::DcsState;

// Upper-case hex, two digits a byte, so "TN" becomes 544E. The cast keeps a byte above 0x7F from
// being formatted as a negative number where char is signed.
std::string hexOf(std::string_view bytes) {
  std::string hex;
  for (const char c : bytes) hex += fmt::format("{:02X}", std::uint8_t(c));
  return hex;
}

// The message a reply built at the time travels in.
std::string written(std::string_view bytes) {
  // Replies of up to 38 bytes are expected in the small message. The longest style report below
  // has 32 bytes of content and 7 of framing, 39 in all, and so is expected as write_alloc.
  return (bytes.size() <= 38 ? "write_small " : "write_alloc ") + escaped(bytes);
}

// A capability reply: the table's own bytes, never copied.
std::string capability(std::string_view name, std::optional<std::string_view> value) {
  std::string reply = "\x1bP1+r" + hexOf(name);
  // A capability without a value, such as am, is answered by its name alone with no equals sign,
  // which differs from one whose value is empty.
  if (value) reply += "=" + hexOf(*value);
  return "write_stable " + escaped(reply + "\x1b\\");
}

std::string request(std::string_view header, std::string_view data) {
  return "\x1bP" + std::string(header) + std::string(data) + "\x1b\\";
}

// The name in a reply is upper-case hex however it was asked, so 544E and 544e give the same
// bytes. Empty and unknown names between separators are skipped without stopping the rest, and a
// name asked twice is answered twice: khome, nothing, AB, colors, khome yields three replies.
TEST(IoHandlerDcs, CapabilitiesAreAnsweredForKnownNamesInRequestOrder) {
  const struct {
    std::string names;
    std::vector<std::string> replies;
  } cases[] = {
      {"544E", {capability("TN", "xterm-nimbrel")}},
      {"544e", {capability("TN", "xterm-nimbrel")}},
      {"636F6C6F7273;6B686F6D65", {capability("colors", "256"), capability("khome", "\x1bOH")}},
      {"6B686F6D65;;4142;636f6C6F7273;6B686F6D65",
       {capability("khome", "\x1bOH"), capability("colors", "256"), capability("khome", "\x1bOH")}},
      {"616D", {capability("am", std::nullopt)}},
      {"5373", {capability("Ss", "\\E[%p1%d q")}},
      {"4142", {}},  // AB, no capability
      {"41", {}},    // too short for any
      {"", {}},
      {";", {}},
      {"6B686F6D6", {}},  // half a byte short
  };
  for (const auto& [names, replies] : cases) {
    SCOPED_TRACE(names);
    IoStreamTerminal t;
    t.feed(request("+q", names));
    EXPECT_THAT(t.ioMessages(), ElementsAreArray(replies));
    // A new terminal for each case starts with this flag clear, so it shows whether this request
    // alone queued something for the io thread. A request with no known name must leave it clear.
    EXPECT_EQ(t.handler().writer_messaged, !replies.empty());
    EXPECT_EQ(t.handler().dcsState(), State::inactive);
  }
}

TEST(IoHandlerDcs, ACapabilityRequestPastTheLimitEndsTheDcs) {
  nimbrel::testing::LogCapture captured;
  // The last argument limits the bytes a DCS may collect. 6B686F6D65 is exactly 10 bytes and fits;
  // the separator fed to the second terminal is the eleventh and is refused.
  IoStreamTerminal fits(10, 5, heapAllocator(), 10);
  fits.feed(request("+q", "6B686F6D65"));
  EXPECT_THAT(fits.ioMessages(), ElementsAre(capability("khome", "\x1bOH")));

  IoStreamTerminal over(10, 5, heapAllocator(), 10);
  over.feed("\x1bP+q6B686F6D65;");
  // Checked before the terminator arrives: the refused byte itself ends the request. Even khome,
  // complete by then, stays unanswered.
  EXPECT_EQ(over.handler().dcsState(), State::inactive);
  // These bytes now reach dcsPut with an inactive request and go to the idle tmux driver, so they
  // add neither a reply nor a second log line.
  over.feed("636F6C6F7273\x1b\\");
  EXPECT_THAT(over.ioMessages(), IsEmpty());
  EXPECT_THAT(captured.lines(),
              ElementsAre("info(terminal_dcs): error putting byte into DCS handler err=error.OutOfMemory"));
}

TEST(IoHandlerDcs, AHookWithoutMemoryIsIgnored) {
  for (const std::string& dcs : {request("+q", "544E"), request("1000p", "%begin 1 1 0\r\n%end 1 1 0\r\n")}) {
    SCOPED_TRACE(escaped(dcs));
    nimbrel::testing::LogCapture captured;
    SwitchableAllocator allocator;
    IoStreamTerminal t(10, 5, allocator);
    allocator.refuse = true;
    // Six bytes hold ESC P + q and two data bytes of the first request, but stop just before the p
    // of 1000p. The first hook therefore fails in this feed and the second in the next one, which
    // is why the allocator goes on refusing through both.
    t.feed(dcs.substr(0, 6));
    EXPECT_EQ(t.handler().dcsState(), State::inactive);
    t.feed(dcs.substr(6));
    allocator.refuse = false;
    EXPECT_THAT(t.ioMessages(), IsEmpty());
    EXPECT_EQ(t.handler().tmuxViewer(), nullptr);
    EXPECT_THAT(captured.lines(), ElementsAre("info(terminal_dcs): error initializing DCS hook, will ignore hook "
                                              "err=error.OutOfMemory"));
    // The next request is answered.
    t.feed(request("+q", "544E"));
    EXPECT_THAT(t.ioMessages(), ElementsAre(capability("TN", "xterm-nimbrel")));
  }
}

// A style report starts with 0, so it replaces whatever style the receiver had. Palette colours 0
// to 7 come back in the short 30 and 40 forms and 8 to 15 in the 90 and 100 forms: 48;5;9 is
// reported as 101, while 38;5;196 keeps the long form with colons. Left and right margins are
// available just while mode 69 is on, so turning it off makes the same query fail.
TEST(IoHandlerDcs, SettingsAreReportedFromTheTerminal) {
  const struct {
    std::string setup;
    std::string setting;
    std::string content;  // empty: reported as unavailable
  } cases[] = {
      {"\x1b[1;31m", "m", "0;1;31m"},
      {"\x1b[91m", "m", "0;91m"},
      {"\x1b[38;5;196m", "m", "0;38:5:196m"},
      {"", "m", "0m"},
      {"\x1b[2;3;4:3;5;7;8;9;38;2;1;2;3;48;5;9m", "m", "0;2;3;4;5;7;8;9;38:2::1:2:3;101m"},
      {"\x1b[47;38:5:7m", "m", "0;37;47m"},
      {"\x1b[48;2;0;0;255m", "m", "0;48:2::0:0:255m"},
      {"\x1b[1;58;5;3m\x1b[22m", "m", "0m"},  // the underline colour is not reported
      {"\x1b[6 q", " q", "6 q"},
      {"\x1b[1 q", " q", "1 q"},
      {"\x1b[4 q", " q", "4 q"},
      {"", "r", "1;24r"},
      {"\x1b[3;10r", "r", "3;10r"},
      {"", "s", ""},
      {"\x1b[?69h\x1b[2;30s", "s", "2;30s"},
      {"\x1b[?69h\x1b[2;30s\x1b[?69l", "s", ""},
      {"", "x", ""},
      {"", "", ""},
      {"", "qq", ""},
  };
  for (const auto& [setup, setting, content] : cases) {
    SCOPED_TRACE(escaped(setup + "|" + setting));
    IoStreamTerminal t(80, 24);
    t.feed(setup);
    // Discards anything the setup queued, so the check below sees the answer to the request alone.
    t.ioMessages();
    t.feed(request("$q", setting));
    // An unavailable setting is still answered, with 0 in place of 1 and no content, so the
    // program asking is not left waiting.
    const std::string reply = content.empty() ? "\x1bP0$r\x1b\\" : "\x1bP1$r" + content + "\x1b\\";
    EXPECT_THAT(t.ioMessages(), ElementsAre(written(reply)));
  }
}

// A setting name holds two bytes at most. The unknown name qq fits and gets the unavailable reply,
// but the c of abc overruns the room, which drops the request with no reply. The error reads
// OutOfMemory although no allocator has refused.
TEST(IoHandlerDcs, AThirdSettingByteEndsTheRequestUnanswered) {
  nimbrel::testing::LogCapture captured;
  IoStreamTerminal t;
  t.feed(request("$q", "abc"));
  EXPECT_THAT(t.ioMessages(), IsEmpty());
  EXPECT_THAT(captured.lines(),
              ElementsAre("info(terminal_dcs): error putting byte into DCS handler err=error.OutOfMemory"));
}

// Whatever the style, setting the reported SGR on a fresh terminal gives the
// same style back.
TEST(IoHandlerDcs, AReportedStyleSetsTheSameStyleAgain) {
  // The fixed seed repeats the same 300 styles on each run, so a failure can be reproduced.
  std::mt19937 random(40);
  const auto pick = [&](unsigned n) { return unsigned(random() % n); };
  // With base 30 for the text and 40 for the background, base + 8 gives 38 or 48, the codes that
  // introduce a palette or RGB colour, and base + pick(8) gives one of the eight basic colours.
  // The empty string leaves the default colour in place.
  const auto color = [&](unsigned base) -> std::string {
    switch (pick(4)) {
      case 0:
        return "";
      case 1:
        return fmt::format(";{};5;{}", base + 8, pick(256));
      case 2:
        return fmt::format(";{};2;{};{};{}", base + 8, pick(256), pick(256), pick(256));
      default:
        return fmt::format(";{}", base + pick(8));
    }
  };
  // Every SGR written starts with 0, clearing the last round's style.
  IoStreamTerminal original(10, 5);
  IoStreamTerminal again(10, 5);
  for (int round = 0; round < 300; ++round) {
    std::string sgr = "\x1b[0";
    for (const unsigned attribute : {1, 2, 3, 4, 5, 7, 8, 9}) {
      if (pick(2) == 0) sgr += fmt::format(";{}", attribute);
    }
    sgr += color(30) + color(40) + "m";
    SCOPED_TRACE(escaped(sgr));
    original.feed(sgr + request("$q", "m"));
    const std::vector<std::string> replies = original.ioMessages();
    ASSERT_EQ(replies.size(), 1u);
    // The message is in escaped form, with the escape byte spelt as the letters ESC. Taking what
    // lies between $r and the last ESC turns "ESCP1$r0;1mESC\" into "0;1m", which keeps its final
    // m and so becomes a full SGR sequence once ESC [ is put before it.
    const std::string& reply = replies[0];
    const std::size_t start = reply.find("$r") + 2;
    const std::string content = reply.substr(start, reply.rfind("ESC") - start);
    again.feed("\x1b[" + content);
    EXPECT_EQ(again.screen().cursor.style, original.screen().cursor.style) << content;
  }
}

// The log shows bytes as decimal numbers: 112 is p, 43 is + and 114 is r. Since dcsPut hands the
// data of an unknown hook to the tmux driver, the %begin line also proves that such data cannot
// start a viewer.
TEST(IoHandlerDcs, AnUnknownHookIsLoggedAndItsBytesIgnored) {
  nimbrel::testing::LogCapture captured;
  IoStreamTerminal t;
  t.feed("\x1bP2000p");
  EXPECT_EQ(t.handler().dcsState(), State::inactive);
  t.feed("%begin 1 1 0\r\n\x1b\\\x1bP+r544E\x1b\\");
  EXPECT_THAT(t.ioMessages(), IsEmpty());
  EXPECT_EQ(t.handler().tmuxViewer(), nullptr);
  EXPECT_THAT(captured.lines(),
              ElementsAre("info(terminal_dcs): unknown DCS hook: .{ .intermediates = {  }, .params = { 2000 }, "
                          ".final = 112 }",
                          "info(terminal_dcs): unknown DCS hook: .{ .intermediates = { 43 }, .params = {  }, "
                          ".final = 114 }"));
}

// The opening exchange of control mode: the hook, the block tmux sends first, and the session
// notification after which the viewer asks for the version. Tests continue with block number 2 as
// the version reply and 3 as the window list.
constexpr std::string_view control_mode_start = "\x1bP1000p%begin 1 1 0\r\n%end 1 1 0\r\n%session-changed $0 s\r\n";
constexpr std::string_view version_command = "display-message -p '#{version}'\n";
constexpr std::string_view list_windows_command =
    "list-windows -F '#{session_id} #{window_id} #{window_width} #{window_height} #{window_layout}'\n";

// The viewer exists as soon as the header is complete, before its first byte of data. It then
// works one step at a time: the session notification brings out the version command, and the reply
// to that brings out list-windows. Ending the DCS destroys it.
TEST(IoHandlerDcs, ControlModeWritesTheViewersCommandsToTmux) {
  nimbrel::testing::LogCapture quiet;
  IoStreamTerminal t;
  t.feed("\x1bP1000p");
  EXPECT_EQ(t.handler().dcsState(), State::tmux);
  ASSERT_NE(t.handler().tmuxViewer(), nullptr);
  // Skips the seven bytes of ESC P 1000p that were fed above, so the hook does not run twice.
  t.feed(control_mode_start.substr(7));
  EXPECT_THAT(t.ioMessages(), ElementsAre(written(version_command)));
  t.feed("%begin 1 2 1\r\n3.3a\r\n%end 1 2 1\r\n");
  EXPECT_THAT(t.ioMessages(), ElementsAre(written(list_windows_command)));
  EXPECT_TRUE(t.handler().writer_messaged);
  t.feed("\x1b\\");
  EXPECT_EQ(t.handler().tmuxViewer(), nullptr);
  EXPECT_EQ(t.handler().dcsState(), State::inactive);
  // Nothing of control mode is left to print on the screen.
  EXPECT_EQ(t.screen().cursor.x, 0);
}

// Names tmux reports never reach a command: after a rename with separators,
// quotes and an escaped newline, every command written is one line of the
// viewer's own, up to the list of windows a new window asks for.
TEST(IoHandlerDcs, ARenamedWindowsTextNeverEntersACommand) {
  nimbrel::testing::LogCapture quiet;
  IoStreamTerminal t;
  t.feed(control_mode_start);
  t.feed("%begin 1 2 1\r\n3.3a\r\n%end 1 2 1\r\n%begin 1 3 1\r\n$0 @1 10 5 " +
         terminal::tmux::testing::withChecksum("10x5,0,0,0") + "\r\n%end 1 3 1\r\n");
  ASSERT_EQ(t.handler().tmuxViewer()->panes().size(), 1u);
  t.feed("%window-renamed @1 a;kill-server 'b\"c\\012d\r\n%window-add @2\r\n");
  std::vector<std::string> commands = t.ioMessages();
  // Blocks 1 to 3 are used up, so replies go on from 4. Empty ones let the viewer work through its
  // queued commands until list-windows is the last one written. The bound of 20 stops the loop if
  // that command does not come, and the check after it then fails.
  for (int reply = 4; reply < 20 && (commands.empty() || commands.back() != written(list_windows_command));
       ++reply) {
    t.feed(fmt::format("%begin 1 {0} 1\r\n%end 1 {0} 1\r\n", reply));
    for (std::string& command : t.ioMessages()) commands.push_back(std::move(command));
  }
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands.back(), written(list_windows_command));
  for (const std::string& command : commands) {
    EXPECT_TRUE(command.ends_with("\\x0a")) << command;
    // A newline is escaped as the four characters \x0a. Finding the first one four from the end
    // proves that the command holds a single newline and ends with it, so tmux reads one command.
    EXPECT_EQ(command.find("\\x0a"), command.size() - 4) << command;
    EXPECT_EQ(command.find("kill-server"), std::string::npos) << command;
  }
}

// The line "hello" has no leading percent sign and stands outside a block, which ends control mode
// before the terminator. The valid session notification behind it would have drawn out a version
// command, so an empty queue shows that it was ignored.
TEST(IoHandlerDcs, OutputThatIsNotControlModeEndsTheViewerAtOnce) {
  IoStreamTerminal t;
  t.feed("\x1bP1000p");
  ASSERT_NE(t.handler().tmuxViewer(), nullptr);
  t.feed("hello\r\n%session-changed $0 s\r\n");
  EXPECT_EQ(t.handler().tmuxViewer(), nullptr);
  t.feed("\x1b\\");
  EXPECT_THAT(t.ioMessages(), IsEmpty());
}

constexpr std::string_view version_reply = "%begin 1 2 1\r\n3.3a\r\n%end 1 2 1\r\n";

// The reply to list-windows: one window of `panes` panes of one cell, side by side.
std::string windowOfPanes(std::size_t panes) {
  std::string leaves;
  // Pane i is one cell at column 2 * i with id i + 1, leaving a column for the border between
  // neighbours, hence a width of 2 * panes - 1. Two panes give 3x1,0,0{1x1,0,0,1,1x1,2,0,2}.
  for (std::size_t i = 0; i < panes; ++i) leaves += fmt::format("{}1x1,{},0,{}", i == 0 ? "" : ",", 2 * i, i + 1);
  const std::string layout = fmt::format("{}x1,0,0{{{}}}", 2 * panes - 1, leaves);
  return fmt::format("%begin 1 3 1\r\n$0 @1 {} 1 {}\r\n%end 1 3 1\r\n", 2 * panes - 1,
                     terminal::tmux::testing::withChecksum(layout));
}

// Whatever prints a control-mode DCS writes the layouts: a flood of panes,
// 60 KB of them, ends the mirror in little memory, and the surface goes on.
TEST(IoHandlerDcs, AFloodOfPanesEndsTheMirrorAndTheSurfaceGoesOn) {
  nimbrel::testing::LogCapture captured;
  nimbrel::testing::CappedAllocator allocator(std::size_t{256} << 20);
  IoStreamTerminal t(80, 24, allocator);
  // Taken once the terminal is built, so the bound below measures how far the flood raises the
  // peak, not the terminal's own memory.
  const std::size_t before = allocator.peak_bytes;
  t.feed(control_mode_start);
  t.feed(version_reply);
  const std::string flood = windowOfPanes(4096);
  ASSERT_GT(flood.size(), 60'000u);
  t.feed(flood);
  ASSERT_NE(t.handler().tmuxViewer(), nullptr);
  // A viewer that gives up becomes defunct but is kept until the DCS ends, so the pointer is still
  // set here and null after the terminator below.
  EXPECT_EQ(t.handler().tmuxViewer()->state(), terminal::tmux::viewer::Viewer::State::defunct);
  EXPECT_THAT(captured.lines(), Contains("error(terminal_tmux_viewer): too many panes: refusing pane id=257, a "
                                         "mirror holds at most 256"));
  // The reply, its layout and the parser's buffer.
  EXPECT_LT(allocator.peak_bytes - before, std::size_t{1} << 20);

  // Output for a pane of the dead mirror is swallowed, and the text after the terminator is
  // printed on the surface's own screen.
  t.feed("%output %1 x\r\n\x1b\\hello");
  EXPECT_EQ(t.handler().tmuxViewer(), nullptr);
  EXPECT_EQ(terminal::rowText(t.screen(), 0), U"hello");
}

// A kitty image of `bytes` bytes sent to a pane: RGB pixels in one row.
std::string paneImage(std::uint64_t pane, std::uint32_t id, std::size_t bytes) {
  // The size must be a multiple of 3 for data and width to agree: 300 gives 100 groups and s=100,
  // but 301 would give 101 groups for the same width. Control mode carries control bytes and
  // backslashes in octal, so \033 stands for ESC and \134 for the backslash that ends the image
  // command.
  std::string data;
  for (std::size_t i = 0; i < bytes; i += 3) data += "AAAA";  // three zero bytes
  return fmt::format("%output %{} \\033_Ga=t,q=2,f=24,s={},v=1,i={};{}\\033\\134\r\n", pane, bytes / 3, id, data);
}

// The panes of a mirror keep no more images between them than the surface
// may keep itself, and a pane that goes leaves its room to the others.
TEST(IoHandlerDcs, AMirrorsPanesShareTheSurfacesRoomForImages) {
  nimbrel::testing::LogCapture quiet;
  IoStreamTerminal t(80, 24);
  // Must come before control mode starts, because dcsHook passes the primary screen's limit on to
  // the mirror at the hook.
  ASSERT_TRUE(t.terminal->screens.primary->kitty_images.setLimit(500));
  t.feed(control_mode_start);
  t.feed(version_reply);
  t.feed(windowOfPanes(2));
  // The pane found is used without a check, so the id must belong to a pane still in the layout;
  // pane 1 can be asked about just before the layout change.
  const auto images = [&](std::uint64_t id) {
    return t.handler().tmuxViewer()->findPane(id)->terminal.screen().kitty_images.total_bytes;
  };
  t.feed(paneImage(1, 1, 300));
  // 300 and 300 make 600, over the shared 500. The newcomer is refused and the first pane's image
  // stays, though either would fit alone.
  t.feed(paneImage(2, 1, 300));
  EXPECT_EQ(images(1), 300u);
  EXPECT_EQ(images(2), 0u);

  // The new layout holds pane 2 alone. Removing pane 1 gives back its 300 bytes, so the image
  // refused before now fits.
  t.feed("%layout-change @1 " + terminal::tmux::testing::withChecksum("1x1,0,0,2") + " x *\r\n");
  ASSERT_EQ(t.handler().tmuxViewer()->panes().size(), 1u);
  t.feed(paneImage(2, 1, 300));
  EXPECT_EQ(images(2), 300u);
}

// Every request, answered, refused or cut short, leaves nothing allocated
// once its DCS is over.
TEST(IoHandlerDcs, EveryDcsBufferIsFreedWhenItsDcsEnds) {
  nimbrel::testing::LogCapture quiet;
  nimbrel::testing::CountingAllocator allocator;
  // The limit of 32 bytes lets the two capability names through, 17 bytes with their separator,
  // and makes the forty As overrun.
  IoStreamTerminal t(80, 24, allocator, 32);
  // Measured after construction, so the terminal's own memory is left out. The same terminal takes
  // the inputs in turn, and live bytes must return to this figure after each one, including those
  // cut off by the cancel byte 0x18 instead of a terminator.
  const std::size_t before = allocator.live_bytes;
  for (const std::string& input : {
           request("+q", "544E;636F6C6F7273"),
           request("+q", std::string(40, 'A')),
           request("$q", "m"),
           request("$q", "abc"),
           request("1000p", "%begin 1 1 0\r\n%end 1 1 0\r\n%session-changed $0 s\r\n"),
           request("1000p", "%output %1 " + std::string(40, 'x')),
           request("1000p", "not control mode"),
           std::string("\x1bP+q544E\x18"),  // cancelled
           std::string("\x1bP1000p%begin 1 1 0\r\n\x18"),
       }) {
    SCOPED_TRACE(escaped(input));
    t.feed(input);
    t.ioMessages();
    EXPECT_EQ(t.handler().dcsState(), State::inactive);
    EXPECT_EQ(t.handler().tmuxViewer(), nullptr);
    EXPECT_EQ(allocator.live_bytes, before);
  }
}

}  // namespace
}  // namespace nimbrel::termio
