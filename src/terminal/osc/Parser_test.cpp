#include "terminal/osc/Parser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/osc/TestParse.h"

namespace nimbrel::terminal::osc {
namespace {

using nimbrel::testing::CountingAllocator;
using nimbrel::testing::FailingAllocator;
using nimbrel::testing::LogCapture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The OSC numbers that yield commands.
const std::set<unsigned> command_numbers = {0,   1,   2,   4,   5,   7,   8,   9,   10,  11,   12,   13,  14,
                                            15,  16,  17,  18,  19,  21,  22,  52,  66,  104,  110,  111, 112,
                                            113, 114, 115, 116, 117, 118, 119, 133, 777, 1337, 3008, 5522};

// Every number up to four digits followed by ";": the string is still being
// collected exactly for the command numbers.
TEST(OscParserTest, RecognisesExactlyTheCommandNumbers) {
  Parser parser(&heapAllocator());
  for (unsigned number = 0; number < 10000; ++number) {
    parser.reset();
    for (const char c : std::to_string(number) + ";") parser.next(std::uint8_t(c));
    EXPECT_EQ(parser.state() != State::invalid, command_numbers.contains(number)) << number;
  }
}

struct RecogniserCase {
  std::string_view body;
  State state_after_end;
  std::size_t command_tag;  // 0: no command
};

TEST(OscParserTest, NumbersAndTheirEnds) {
  const RecogniserCase cases[] = {
      {"", State::start, 0},       // ESC "]" and at once BEL
      {"0", State::invalid, 0},    // a title number without ";"
      {"3;x", State::invalid, 0},  // prefixes of longer numbers refuse ";"
      {"6;x", State::invalid, 0},  {"30;x", State::invalid, 0},
      {"300", State::n300, 0},                                   // unfinished, not failed
      {"55", State::n55, 0},       {"105;", State::invalid, 0},  // invalid at the 5
      {"01;x", State::invalid, 0},                               // no leading zeros
      {"4a", State::invalid, 0},   {";x", State::invalid, 0},
      {"1;icon", State::n1, 2},    {"10;", State::n10, 7},
      {"10", State::n10, 7},                                 // a colour number needs no ";"
      {"104", State::n104, 7},     {"2;a;b", State::n2, 1},  // later ";" are text
  };
  Parser parser(&heapAllocator());
  for (const RecogniserCase& c : cases) {
    const Command* command = parseString(parser, c.body);
    EXPECT_EQ(parser.state(), c.state_after_end) << c.body;
    EXPECT_EQ(command != nullptr ? command->index() : 0, c.command_tag) << c.body;
  }
}

TEST(OscParserTest, TheTerminatorByteNamesTheTerminator) {
  Parser parser(&heapAllocator());
  const std::pair<std::optional<std::uint8_t>, Terminator> cases[] = {
      {bel, Terminator::bel}, {esc, Terminator::st}, {'\\', Terminator::st}, {std::nullopt, Terminator::st}};
  for (const auto& [byte, terminator] : cases) {
    const Command* command = parseString(parser, "5522;type=read", byte);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(std::get<KittyClipboardProtocol>(*command).terminator, terminator);
    EXPECT_EQ(std::get<ColorOperation>(*parseString(parser, "10;?", byte)).terminator, terminator);
  }
}

TEST(OscParserTest, TitleLengthsAroundTheFixedBuffer) {
  Parser parser;
  for (const std::size_t length : {0, 1, 2047}) {
    const std::string title(length, 't');
    const Command* command = parseString(parser, "2;" + title);
    ASSERT_NE(command, nullptr) << length;
    const TerminatedString value = std::get<ChangeWindowTitle>(*command).value;
    EXPECT_EQ(value, title);
    EXPECT_EQ(value.c_str()[length], 0);
  }
  // 2048 bytes leave no room for the 0 byte; 2049 do not fit at all.
  for (const std::size_t length : {2048, 2049}) {
    EXPECT_EQ(parseString(parser, "2;" + std::string(length, 't')), nullptr) << length;
    EXPECT_EQ(parser.state(), State::invalid);
  }
  // Commands that use the text as it is take all 2048 bytes.
  const Command* prompt = parseString(parser, "133;D;" + std::string(2046, '0'));
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(std::get<SemanticPrompt>(*prompt).options_unvalidated.size(), 2046u);
}

TEST(OscParserTest, ClipboardTextsGrowWithAnAllocator) {
  const std::string data(100000, 'A');
  Parser with(&heapAllocator());
  const Command* command = parseString(with, "52;c;" + data);
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(std::get<ClipboardContents>(*command).data, data);

  Parser without;
  EXPECT_NE(parseString(without, "52;c;" + std::string(2045, 'A')), nullptr);  // 2047 bytes of text
  EXPECT_EQ(parseString(without, "52;c;" + std::string(2046, 'A')), nullptr);
}

TEST(OscParserTest, ColourNumbersNeedAnAllocator) {
  LogCapture log;
  Parser parser;
  EXPECT_EQ(parseString(parser, "4;1;red"), nullptr);
  EXPECT_EQ(parser.state(), State::invalid);
  EXPECT_EQ(parseString(parser, "21;foreground=?"), nullptr);
  EXPECT_EQ(parseString(parser, "112;"), nullptr);
  EXPECT_THAT(
      log.lines(),
      ElementsAre("warning(osc): An allocator is required to process OSC 4 but none was provided.",
                  "warning(osc): An allocator is required to process OSC 21 but none was provided.",
                  "warning(osc): An allocator is required to process OSC 112 but none was provided."));
  log.clear();
  // Ended right after the number: no command, and no warning.
  EXPECT_EQ(parseString(parser, "104"), nullptr);
  EXPECT_EQ(parser.state(), State::invalid);
  EXPECT_EQ(parseString(parser, "21"), nullptr);
  EXPECT_THAT(log.lines(), IsEmpty());
}

TEST(OscParserTest, AFailedStringLeavesTheNextOneClean) {
  Parser parser;
  EXPECT_EQ(parseString(parser, "2;" + std::string(3000, 'x')), nullptr);
  EXPECT_EQ(parseString(parser, "52;"), nullptr);
  const Command* command = parseString(parser, "2;ok");
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(std::get<ChangeWindowTitle>(*command).value, "ok");
}

// The command's lists and the growable buffer go back to the allocator at the
// next reset, and when the parser is destroyed.
TEST(OscParserTest, ResetAndDestructionFreeEverything) {
  CountingAllocator counting;
  const std::string_view strings[] = {
      "4;0;red;1;red;2;red;3;red;4;red;5;red;6;red;7;?",
      "21;foreground=?;1=#ff0000;cursor=",
      "52;c;aGVsbG8=",
      "66;s=2;hi",
      "5522;type=write;abc",
  };
  {
    Parser parser(&counting);
    for (const std::string_view body : strings) {
      ASSERT_NE(parseString(parser, body), nullptr) << body;
      EXPECT_GT(counting.live_bytes, 0u) << body;
      parser.reset();
      EXPECT_EQ(counting.live_bytes, 0u) << body;
    }
    for (const std::string_view body : strings) ASSERT_NE(parseString(parser, body), nullptr);
  }
  EXPECT_EQ(counting.live_bytes, 0u);
  EXPECT_EQ(counting.allocations, counting.frees);
}

TEST(OscParserTest, CapturesWithoutAllocatingExceptTheGrowableNumbers) {
  CountingAllocator counting;
  Parser parser(&counting);
  for (const std::string_view body : {"2;title", "8;id=x;https://example.com", "133;A", "777;notify;a;b",
                                      "1337;CurrentDir=/tmp", "9;4;1;50", "10;?;?", "4;1;red"}) {
    ASSERT_NE(parseString(parser, body), nullptr) << body;
  }
  EXPECT_EQ(counting.allocations, 0u);
}

TEST(OscParserTest, GrowableBufferFallsBackToTheFixedOne) {
  FailingAllocator no_first_block(1, true);
  Parser parser(&no_first_block);
  EXPECT_NE(parseString(parser, "52;c;" + std::string(100, 'A')), nullptr);
  EXPECT_EQ(parseString(parser, "52;c;" + std::string(3000, 'A')), nullptr);

  FailingAllocator no_growth(2, true);
  Parser growing(&no_growth);
  EXPECT_NE(parseString(growing, "52;c;" + std::string(2000, 'A')), nullptr);
  EXPECT_EQ(parseString(growing, "52;c;" + std::string(3000, 'A')), nullptr);
  EXPECT_EQ(growing.state(), State::invalid);
  growing.reset();
  EXPECT_EQ(no_growth.live_bytes, 0u);
}

// One unterminated string must not take all memory: the growable buffer
// stops at its limit, with one warning.
TEST(OscParserTest, TheGrowableBufferStopsAtItsLimit) {
  LogCapture log;
  CountingAllocator counting;
  Parser parser(&counting);
  // The number, ";", then a text of `text_bytes` that begins with `start`.
  const auto feed = [&parser](std::string_view number, std::string_view start, std::size_t text_bytes) {
    parser.reset();
    for (const char c : number) parser.next(std::uint8_t(c));
    parser.next(';');
    for (const char c : start) parser.next(std::uint8_t(c));
    for (std::size_t i = start.size(); i < text_bytes; ++i) parser.next('A');
  };
  constexpr std::size_t limit = Capture::max_growable_bytes;

  feed("5522", "", limit);  // used as it is: exactly the limit fits
  const Command* command = parser.end(bel);
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(std::get<KittyClipboardProtocol>(*command).metadata.size(), limit);
  EXPECT_LE(counting.live_bytes, limit);

  feed("52", "c;", limit - 1);  // with the 0 byte, exactly the limit
  ASSERT_NE(parser.end(bel), nullptr);
  EXPECT_THAT(log.lines(), IsEmpty());

  feed("52", "c;", limit);  // no room for the 0 byte
  EXPECT_EQ(parser.end(bel), nullptr);
  feed("52", "c;", limit + 1000);
  EXPECT_EQ(parser.state(), State::invalid);
  EXPECT_EQ(parser.end(bel), nullptr);
  EXPECT_LE(counting.live_bytes, limit);
  const std::string warning =
      "warning(osc): OSC 52 is longer than the capture limit of 33554432 bytes, ignoring it";
  EXPECT_THAT(log.lines(), ElementsAre(warning, warning));
  parser.reset();
  EXPECT_EQ(counting.live_bytes, 0u);
}

}  // namespace
}  // namespace nimbrel::terminal::osc
