/*
 * Feeds byte strings to the parser and compares what comes out, notifications, warnings and
 * errors, as lists of short strings. A table of inputs covers the lines and replies themselves.
 * The tests after it cover what lasts between bytes: the broken state, the size limit, and when
 * the buffer is allocated, grown and released. Those use allocators that count or fail.
 */
#include "terminal/tmux/control/StreamParser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/TestAllocators.h"
#include "terminal/tmux/control/TestNotifications.h"

namespace nimbrel::terminal::tmux::control {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using State = StreamParser::State;

// The captured form of a warning in the parser's log scope, so that the cases state just the
// message.
std::string warning(std::string_view text) { return "warning(terminal_tmux): " + std::string(text); }

using control::testing::feed;

// Runs the input through a parser of its own, so no state passes from one case to the next. The
// limit of 1 << 20 (1048576) bytes is far above any case's input.
std::vector<std::string> feed(std::string_view input) {
  StreamParser parser = *StreamParser::init(heapAllocator(), 1 << 20);
  return feed(parser, input);
}

// `reason` is printed when the case fails. `events` lists notifications and warnings together, in
// the order they appear.
struct Case {
  std::string_view reason;
  std::string_view input;
  std::vector<std::string> events;
};

// The lists must agree in full, so an extra warning fails a case just as a lost notification does.
// An error reply gives two events: the warning with its text, then the notification.
TEST(StreamParser, YieldsNotificationsAndWarnings) {
  // Many cases come in pairs on both sides of a rule. The id 18446744073709551615 fits 64 bits,
  // and one more overflows; "%end" with two or four numbers is text, with three it closes the
  // reply. The numbers of a closing line follow the generic conversion, so "+1 2_0 -0" closes one
  // too. Inside a reply a line may start with any byte or be empty, while outside one the same
  // line ends control mode.
  const Case cases[] = {
      {"a notification line", "%window-add @7\n", {"window_add [7]"}},
      {"anything after the id",
       "%window-add @7 x\n",
       {warning("failed to match notification cmd=%window-add line=\"%window-add @7 x\" err=error.Mismatch")}},
      {"pane output", "%output %3 abc\n", {"output [3] [abc]"}},
      {"output needs a byte after its space",
       "%output %3 \n",
       {warning("failed to match notification cmd=%output line=\"%output %3 \" err=error.Mismatch")}},
      {"one carriage return before the line feed is dropped", "%output %3 abc\r\n", {"output [3] [abc]"}},
      {"only one", "%output %3 abc\r\r\n", {"output [3] [abc\r]"}},
      {"output stays escaped", "%output %1 a\\015\\134b\n", {"output [1] [a\\015\\134b]"}},
      {"a character tmux cut in two",
       "%output %1 x\xc3\n%output %1 \xa9y\n",
       {"output [1] [x\xc3]", "output [1] [\xa9y]"}},
      {"layout, visible layout and flags", "%layout-change @1 L V F\n", {"layout_change [1] [L] [V] [F]"}},
      {"empty flags after a trailing space", "%layout-change @1 L V \n", {"layout_change [1] [L] [V] []"}},
      {"no flags without it",
       "%layout-change @1 L V\n",
       {warning("failed to match notification cmd=%layout-change line=\"%layout-change @1 L V\" err=error.Mismatch")}},
      {"the layout takes all but the last two spaces",
       "%layout-change @1 a b c d\n",
       {"layout_change [1] [a b] [c] [d]"}},
      {"a byte that is no UTF-8 is a character",
       "%layout-change @1 a\xe0 b c\n",
       {"layout_change [1] [a\xe0] [b] [c]"}},
      {"session changed", "%session-changed $2 main\n", {"session_changed [2] [main]"}},
      {"window renamed", "%window-renamed @4 a b\n", {"window_renamed [4] [a b]"}},
      {"window pane changed", "%window-pane-changed @4 %9\n", {"window_pane_changed [4] [9]"}},
      {"client detached", "%client-detached /dev/pts/3\n", {"client_detached [/dev/pts/3]"}},
      {"the client runs to the last $ and number",
       "%client-session-changed a $1 b $2 c\n",
       {"client_session_changed [a $1 b] [2] [c]"}},
      {"sessions changed", "%sessions-changed\n", {"sessions_changed"}},
      {"sessions changed with more",
       "%sessions-changed x\n",
       {warning("failed to match notification cmd=%sessions-changed line=\"%sessions-changed x\"")}},
      {"the largest id", "%window-add @18446744073709551615\n", {"window_add [18446744073709551615]"}},
      {"an id over 64 bits",
       "%window-add @18446744073709551616\n",
       {warning("failed to match notification cmd=%window-add line=\"%window-add @18446744073709551616\" "
                "err=error.Overflow")}},
      {"the second id over 64 bits",
       "%window-pane-changed @1 %99999999999999999999\n",
       {warning("failed to match notification cmd=%window-pane-changed line=\"%window-pane-changed @1 "
                "%99999999999999999999\" err=error.Overflow")}},
      {"an unknown word, and the parser goes on",
       "%exit\n%window-add @2\n",
       {warning("unknown tmux control mode notification=%exit"), "window_add [2]"}},
      {"words are compared exactly",
       "%Window-add @1\n",
       {warning("unknown tmux control mode notification=%Window-add")}},
      {"a lone sigil", "%\n", {warning("unknown tmux control mode notification=%")}},
      {"a reply", "%begin 1 2 0\na\nb\n%end 1 2 0\n", {"block_end [a\nb]"}},
      {"an error reply",
       "%begin 1 2 0\na\nb\n%error 1 2 0\n",
       {warning("tmux control mode error=a\nb"), "block_err [a\nb]"}},
      {"an empty reply", "%begin 1 2 0\n%end 1 2 0\n", {"block_end []"}},
      {"whatever follows %begin is ignored", "%begin\n%end 1 1 1\n", {"block_end []"}},
      {"replies of CRLF lines keep the inner ones", "%begin 1 2 0\r\na\r\nb\r\n%end 1 2 0\r\n", {"block_end [a\r\nb]"}},
      {"line ends at the end are dropped", "%begin\na\n\r\n\n\r\n%end 1 1 1\n", {"block_end [a]"}},
      {"%end with two numbers is text", "%begin\n%end 1 2\n%end 1 2 3\n", {"block_end [%end 1 2]"}},
      {"%end with four numbers is text", "%begin\n%end 1 2 3 4\n%end 1 2 3\n", {"block_end [%end 1 2 3 4]"}},
      {"runs of spaces separate", "%begin\nx\n   %end  1   2 3  \n", {"block_end [x]"}},
      {"numbers as the generic conversion reads them", "%begin\nx\n%end +1 2_0 -0\n", {"block_end [x]"}},
      {"a number over 64 bits is text",
       "%begin\n%end 1 2 18446744073709551616\n%end 1 2 18446744073709551615\n",
       {"block_end [%end 1 2 18446744073709551616]"}},
      {"a letter in a number is text", "%begin\n%end 1 2 3a\n%end 1 2 3\n", {"block_end [%end 1 2 3a]"}},
      {"another word closes nothing", "%begin\n%done 1 2 3\n%end 1 2 3\n", {"block_end [%done 1 2 3]"}},
      {"reply lines start with anything",
       "%begin\nhello\n\n%output %1 x\n%end 1 1 1\n%window-add @3\n",
       {"block_end [hello\n\n%output %1 x]", "window_add [3]"}},
      {"an empty line outside a reply ends control mode", "\n%window-add @1\n", {"exit"}},
      {"so does another first byte", "x%window-add @1\n", {"exit"}},
      {"and a carriage return", "%window-add @1\n\r\n%window-add @2\n", {"window_add [1]", "exit"}},
  };
  for (const Case& c : cases) EXPECT_THAT(feed(c.input), ElementsAreArray(c.events)) << c.reason;
}

// One parser is fed three times, so its state carries over. The "?" gives the single `Exit`; the
// valid line and the whole reply after it give nothing, not even a second `Exit`.
TEST(StreamParser, AfterExitEveryByteIsIgnored) {
  StreamParser parser = *StreamParser::init(heapAllocator(), 1 << 20);
  EXPECT_THAT(feed(parser, "%window-add @1\n"), ElementsAre("window_add [1]"));
  EXPECT_THAT(feed(parser, "?"), ElementsAre("exit"));
  EXPECT_EQ(parser.state(), State::broken);
  EXPECT_THAT(feed(parser, "%window-add @2\n%begin\n%end 1 1 1\n"), IsEmpty());
}

// The limit is checked before a byte is looked at, so a line feed needs a free place too, though
// it is not stored at the end of a notification line. Each block has its own parser, since a
// failure breaks it for good.
TEST(StreamParser, ALineMustBeShorterThanMaxBytes) {
  {
    StreamParser parser = *StreamParser::init(heapAllocator(), 16);
    // 15 bytes and the line feed.
    EXPECT_THAT(feed(parser, "%window-add @12\n"), ElementsAre("window_add [12]"));
    // 16 bytes: even the line feed that would end the line fails.
    EXPECT_THAT(feed(parser, "%window-add @123\n"), ElementsAre("error.OutOfMemory"));
    EXPECT_EQ(parser.state(), State::broken);
    // A line that would fit is ignored as well: the parser does not recover.
    EXPECT_THAT(feed(parser, "%window-add @1\n"), IsEmpty());
  }
  {
    // A reply counts as a whole, lines and line feeds.
    StreamParser parser = *StreamParser::init(heapAllocator(), 8);
    // "%begin" is cleared away when the reply opens, so it does not count. "abc\ndef\n" then fills
    // all 8 bytes, and the "%" of the closing line is the byte that fails. The rest of the input
    // is ignored, hence the single event.
    EXPECT_THAT(feed(parser, "%begin\nabc\ndef\n%end 1 1 1\n"), ElementsAre("error.OutOfMemory"));
  }
  {
    // `init` succeeds even with a limit of 0, because its first reserve does not look at the
    // limit. The empty buffer already counts as full, so the first byte fails.
    StreamParser parser = *StreamParser::init(heapAllocator(), 0);
    EXPECT_THAT(feed(parser, "%"), ElementsAre("error.OutOfMemory"));
  }
}

// The line is 11 + 280 = 291 bytes without its line feed: more than the 128 bytes reserved at
// first, so the buffer must grow, yet below the limit of 300. Growth that passed the limit would
// show in the live bytes, which must be exactly 300.
TEST(StreamParser, TheBufferNeverGrowsPastMaxBytes) {
  nimbrel::testing::CountingAllocator counting;
  StreamParser parser = *StreamParser::init(counting, 300);
  const std::string line = "%output %1 " + std::string(280, 'a') + "\n";
  EXPECT_THAT(feed(parser, line), ElementsAre("output [1] [" + std::string(280, 'a') + "]"));
  EXPECT_EQ(counting.live_bytes, 300u);
}

// The buffer is cleared between lines and not released, so the one allocation made by `init`
// serves the whole stream. Each line here, and the reply together with its closing line, stays
// well under the 128 bytes reserved at first; a longer one would have to grow the buffer and spoil
// the count.
TEST(StreamParser, ASteadyStreamAllocatesNothing) {
  nimbrel::testing::CountingAllocator counting;
  StreamParser parser = *StreamParser::init(counting, 1 << 20);
  EXPECT_EQ(counting.allocations, 1u);
  std::string stream;
  for (int i = 0; i < 200; ++i) {
    // The round covers the ways a line can end: as a notification, as a reply, and as an unknown
    // word that is dropped.
    stream += "%output %1 some pane output\r\n%layout-change @1 b25e,80x24,0,0,1 b25e,80x24,0,0,1 *\r\n";
    stream += "%begin 1 2 1\r\n$1 @1 80 24 b25e,80x24,0,0,1\r\n%end 1 2 1\r\n%exit\r\n";
  }
  nimbrel::testing::LogCapture captured;  // the unknown word warns
  // The notifications themselves are not compared; it is enough that no byte fails.
  for (const char c : stream) ASSERT_TRUE(parser.put(std::uint8_t(c)));
  EXPECT_EQ(counting.allocations, 1u);
}

// The two places where memory can run out: the first reserve in `init`, and a later growth of the
// buffer. With 1 the allocator already fails `init`; with 2 it lets `init` pass and fails the
// growth.
TEST(StreamParser, FailedAllocations) {
  {
    nimbrel::testing::FailingAllocator failing(1);
    EXPECT_EQ(StreamParser::init(failing, 1 << 20).error(), Error::OutOfMemory);
  }
  nimbrel::testing::FailingAllocator failing(2);
  {
    StreamParser parser = *StreamParser::init(failing, 1 << 20);
    // 11 + 200 = 211 bytes, more than the first 128, so the line cannot end without a growth.
    const std::string line = "%output %1 " + std::string(200, 'a') + "\n";
    const std::vector<std::string> events = feed(parser, line);
    EXPECT_THAT(events, ElementsAre("error.OutOfMemory"));
    EXPECT_EQ(parser.state(), State::broken);
    // Checked while the parser is still alive: the failure itself gives the memory back, not the
    // destructor.
    EXPECT_EQ(failing.live_bytes, 0u);
    EXPECT_THAT(feed(parser, "%window-add @1\n"), IsEmpty());
  }
  // Checked again after the destructor, which releases a buffer that is already gone.
  EXPECT_EQ(failing.live_bytes, 0u);
}

// The buffer is given back in two ways: by the destructor, and at the moment control mode ends.
TEST(StreamParser, ReleasesItsBuffer) {
  nimbrel::testing::CountingAllocator counting;
  {
    StreamParser parser = *StreamParser::init(counting, 1 << 20);
    // The long line makes the buffer grow, and the input then stops inside a reply, so the parser
    // is destroyed with unfinished text. The one event is the output line.
    ASSERT_THAT(feed(parser, "%output %1 " + std::string(1000, 'a') + "\n%begin\nabc"), ElementsAre(::testing::_));
    EXPECT_GT(counting.live_bytes, 0u);
  }
  EXPECT_EQ(counting.live_bytes, 0u);
  {
    StreamParser parser = *StreamParser::init(counting, 1 << 20);
    ASSERT_THAT(feed(parser, "x"), ElementsAre("exit"));
    // The parser still exists here, so it was `Exit` that freed the buffer.
    EXPECT_EQ(counting.live_bytes, 0u);
  }
  EXPECT_EQ(counting.live_bytes, 0u);
  // Equal counts show that the destructor did not free the buffer a second time after `Exit`.
  EXPECT_EQ(counting.allocations, counting.frees);
}

}  // namespace
}  // namespace nimbrel::terminal::tmux::control
