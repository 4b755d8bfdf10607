// What the io stream passes on to the surface beside the terminal's own
// change: command starts and ends, pointer shapes, notifications, progress
// reports; and hyperlinks, which only the terminal keeps.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "terminal/TestScreen.h"
#include "termio/TestIoStream.h"

namespace nimbrel::termio {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Feeds raw escape sequences to a new IoStreamTerminal and checks three outlets: messages queued
// for the surface, captured log lines and the terminal's own state. Reading surfaceMessages() also
// empties the queue, so an expectation covers just what was fed since the previous read. The
// hyperlink tests read cells of the first row instead, because a link stays with the text printed
// while it was open.
constexpr std::uint8_t output_content = 0;
constexpr std::uint8_t prompt_content = 2;

// The code is read as a signed 32-bit number. From 0 to 255 it is passed on as it stands; a number
// outside that range, such as 300 or -1, becomes 1, so a failure never turns into a success.
// Missing or unreadable text counts as 0, and underscores between digits are skipped, so 1_2 gives
// 12.
TEST(IoHandlerNotices, ACommandsEndCarriesItsExitCode) {
  struct Case {
    std::string_view sequence;
    std::string sent;
  };
  const Case cases[] = {
      {"\x1b]133;D;0\x07", "stop_command 0"},
      {"\x1b]133;D;2\x07", "stop_command 2"},
      {"\x1b]133;D;255\x1b\\", "stop_command 255"},
      {"\x1b]133;D;300\x07", "stop_command 1"},
      {"\x1b]133;D;-1\x07", "stop_command 1"},
      {"\x1b]133;D;abc\x07", "stop_command 0"},
      {"\x1b]133;D\x07", "stop_command 0"},
      {"\x1b]133;D;\x07", "stop_command 0"},
      {"\x1b]133;D;7;aid=1\x07", "stop_command 7"},
      {"\x1b]133;D;1_2\x07", "stop_command 12"},
      // Past a 32-bit number it is no number at all.
      {"\x1b]133;D;2147483647\x07", "stop_command 1"},
      {"\x1b]133;D;2147483648\x07", "stop_command 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(escaped(c.sequence));
    IoStreamTerminal t;
    // The command has to be running before its end is fed. Reading the queue here takes
    // start_command out, which leaves the stop message alone for the second expectation.
    t.feed("\x1b]133;A\x07$ \x1b]133;C\x07");
    EXPECT_THAT(t.surfaceMessages(), ElementsAre("start_command"));
    t.feed(c.sequence);
    EXPECT_THAT(t.surfaceMessages(), ElementsAre(c.sent));
  }
}

TEST(IoHandlerNotices, OnlyACommandsStartAndEndReachTheSurfaceAndTheTerminalMarksEveryAction) {
  IoStreamTerminal t;
  t.feed("\x1b]133;A\x07");
  EXPECT_EQ(t.screen().cursor.semantic_content, prompt_content);
  // Walks through one whole command: B ends the prompt, C starts the output, D ends the command
  // and A opens the next prompt. Of these only C and D leave a message.
  t.feed("$ \x1b]133;B\x07ls\x1b]133;C\x07\r\nout\r\n\x1b]133;D;0\x07\x1b]133;A\x07");
  EXPECT_THAT(t.surfaceMessages(), ElementsAre("start_command", "stop_command 0"));
  EXPECT_TRUE(t.screen().semantic_prompt_seen);
  EXPECT_EQ(t.screen().cursor.semantic_content, prompt_content);
  // An end mark straight after a prompt mark, with no command started between them, still moves
  // the cursor from prompt to output content.
  t.feed("\x1b]133;D\x07");
  EXPECT_EQ(t.screen().cursor.semantic_content, output_content);
}

TEST(IoHandlerNotices, ThePointerShapeIsSentOnlyWhenItChanges) {
  IoStreamTerminal t;
  // Builds the same text that surfaceMessages() gives for a shape, which shows the enumerator as
  // its number.
  const auto shape = [](terminal::MouseShape s) { return fmt::format("set_mouse_shape {}", int(s)); };
  // Four requests give three messages: the second pointer equals the current shape and is dropped,
  // while the last one follows wait and so counts as a change again.
  t.feed("\x1b]22;pointer\x07\x1b]22;pointer\x07\x1b]22;wait\x1b\\\x1b]22;pointer\x07");
  EXPECT_THAT(t.surfaceMessages(), ElementsAre(shape(terminal::MouseShape::pointer), shape(terminal::MouseShape::wait),
                                               shape(terminal::MouseShape::pointer)));
  EXPECT_EQ(t.terminal->mouse_shape, terminal::MouseShape::pointer);
  testing::LogCapture captured;
  t.feed("\x1b]22;no-such-shape\x07");
  // The warning has the stream scope because acceptOsc refuses the name before oscDispatch gets to
  // mouseShape. That order matters: the dispatch dereferences the looked-up shape without testing
  // it.
  EXPECT_THAT(captured.lines(), ElementsAre("warning(stream): unknown cursor shape: no-such-shape"));
  EXPECT_THAT(t.surfaceMessages(), IsEmpty());
}

// The title has 64 bytes and the body 256, and the last byte of each stays zero, which leaves 63
// and 255 for text. With 59 letters a four-byte character ends exactly at 63 and is kept; with 62
// it would need 66 and is dropped. In the body, 253 letters plus two bytes fit, 254 plus two do
// not.
TEST(IoHandlerNotices, NotificationsAreCutBetweenCharactersAndTheRestOfTheMessageIsZero) {
  const std::string smiley = "\xf0\x9f\x98\x80";
  struct Case {
    std::string sequence;
    std::string title;
    std::string body;
  };
  const Case cases[] = {
      {"\x1b]777;notify;" + std::string(100, 't') + ";b\x07", std::string(63, 't'), "b"},
      // The four-byte character would end at byte 65: it is left out whole.
      {"\x1b]777;notify;" + std::string(62, 't') + smiley + ";b\x07", std::string(62, 't'), "b"},
      {"\x1b]777;notify;" + std::string(59, 't') + smiley + ";b\x07", std::string(59, 't') + smiley, "b"},
      {"\x1b]9;" + std::string(300, 'b') + "\x07", "", std::string(255, 'b')},
      {"\x1b]9;" + std::string(253, 'b') + "\xc3\xa9\x1b\\", "", std::string(253, 'b') + "\xc3\xa9"},
      {"\x1b]9;" + std::string(254, 'b') + "\xc3\xa9\x1b\\", "", std::string(254, 'b')},
      {"\x1b]777;notify;;\x07", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(escaped(c.sequence));
    IoStreamTerminal t;
    t.feed(c.sequence);
    // Popped as a raw message, since the test needs the complete arrays and not a printed form
    // that could hide what follows the text.
    const std::optional<AppMessage> sent = t.app.pop();
    ASSERT_TRUE(sent);
    const SurfaceMessage& message = sent->payload.surface_message.message;
    // The tag tells which payload member is set, so it must be checked before desktop_notification
    // is read.
    ASSERT_EQ(message.tag, SurfaceMessage::Tag::desktop_notification);
    const SurfaceMessage::DesktopNotification& notification = message.payload.desktop_notification;
    // The expected arrays start out zeroed and are compared whole, so a stray byte after the cut
    // text fails the test as surely as a wrong letter.
    std::array<char, 64> title{};
    std::ranges::copy(c.title, title.begin());
    std::array<char, 256> body{};
    std::ranges::copy(c.body, body.begin());
    EXPECT_EQ(notification.title, title);
    EXPECT_EQ(notification.body, body);
    EXPECT_FALSE(t.app.pop());
  }
}

TEST(IoHandlerNotices, EveryProgressReportIsSentRepeatsIncluded) {
  IoStreamTerminal t;
  // Unlike pointer shapes, equal reports are not merged. States 3 and 0 come without a number here
  // and are passed on as having no progress, not as progress 0.
  t.feed("\x1b]9;4;1;50\x07\x1b]9;4;1;50\x07\x1b]9;4;3\x07\x1b]9;4;0\x1b\\");
  EXPECT_THAT(t.surfaceMessages(),
              ElementsAre("progress_report state=1 progress=50", "progress_report state=1 progress=50",
                          "progress_report state=3 progress=none", "progress_report state=0 progress=none"));
}

// -- Hyperlinks ----------------------------------------------------------------

std::optional<terminal::TestLink> linkAt(IoStreamTerminal& t, std::uint16_t x) {
  return terminal::readActive(t.screen(), x, 0).link;
}

TEST(IoHandlerHyperlinks, LinksWithoutAnIdAreNumberedOneAfterAnother) {
  IoStreamTerminal t;
  // The second link starts without the first being closed, which replaces it; an empty URI then
  // closes the second. The literal is split before b because b is a hex digit and would otherwise
  // become part of the \x07 escape.
  t.feed("\x1b]8;;https://a.example/\x1b\\a\x1b]8;;https://b.example/\x07" "b\x1b]8;;\x1b\\c");
  EXPECT_EQ(linkAt(t, 0), (terminal::TestLink{"https://a.example/", std::nullopt, 0}));
  EXPECT_EQ(linkAt(t, 1), (terminal::TestLink{"https://b.example/", std::nullopt, 1}));
  EXPECT_EQ(linkAt(t, 2), std::nullopt);
  EXPECT_THAT(t.surfaceMessages(), IsEmpty());
}

TEST(IoHandlerHyperlinks, AStartWithoutMemoryIsLoggedAndUsesNoNumber) {
  // Declared before the terminal, so it is destroyed after the terminal that uses it.
  SwitchableAllocator allocator;
  IoStreamTerminal t(10, 5, allocator);
  t.feed("\x1b]8;;https://a.example/\x07" "a");
  {
    testing::LogCapture captured;
    // Memory is refused only while the second link starts, so the first link and everything after
    // this step are handled normally.
    allocator.refuse = true;
    t.feed("\x1b]8;;https://b.example/\x07");
    allocator.refuse = false;
    EXPECT_THAT(captured.lines(),
                ElementsAre("warning(io_handler): error handling VT action action=.start_hyperlink "
                            "err=error.OutOfMemory"));
  }
  // The first link was ended by the failed start.
  t.feed("b\x1b]8;;https://c.example/\x07" "c");
  EXPECT_EQ(linkAt(t, 1), std::nullopt);
  // The number is 1, directly after the first link's 0; had the failed start used one up, this
  // would be 2.
  EXPECT_EQ(linkAt(t, 2), (terminal::TestLink{"https://c.example/", std::nullopt, 1}));
}

// An OSC 8 string fits the parser's 2048-byte buffer, as does a standard
// page's string memory: the second of two long links, both in use, needs
// more than the page holds.
TEST(IoHandlerHyperlinks, AUriLargerThanWhatThePagesStringMemoryHasLeftGrowsThePage) {
  IoStreamTerminal t;
  const std::size_t strings_before = t.screen().pages.first->page.capacity.string_bytes;
  // With 2048 bytes of string memory each URI is 20 + 1365 = 1385 bytes long. One fits both the
  // parser's buffer and the page, but two need 2770.
  const std::string first = "https://example.com/" + std::string(strings_before * 2 / 3, 'a');
  const std::string second = "https://example.com/" + std::string(strings_before * 2 / 3, 'b');
  testing::LogCapture captured;
  t.feed("\x1b]8;;" + first + "\x1b\\x\x1b]8;id=long;" + second + "\x1b\\y");
  // Each also accepts an empty log, so this only rules out other lines. The capacity check at the
  // end is what proves the page grew.
  EXPECT_THAT(captured.lines(), ::testing::Each(::testing::StartsWith("info(page_list): adjusting page capacity")));
  // Read after the page has grown, so it also shows that the older link survives the change.
  EXPECT_EQ(linkAt(t, 0), (terminal::TestLink{first, std::nullopt, 0}));
  EXPECT_EQ(linkAt(t, 1), (terminal::TestLink{second, "long", 0}));
  EXPECT_GT(t.screen().pages.first->page.capacity.string_bytes, strings_before);
}

}  // namespace
}  // namespace nimbrel::termio
