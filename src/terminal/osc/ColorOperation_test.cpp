/*
 * Runs colour OSC strings through the whole parser and compares the ColorOperation held by the
 * resulting command. A table covers the grammar of the OSC numbers, a sweep over list lengths
 * covers order and memory of the segmented request list, and a sweep over allocation failures
 * covers the path that empties the list.
 */
#include "terminal/osc/ColorOperation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/osc/TestParse.h"

namespace nimbrel::terminal::osc {
namespace {

using namespace parsers::color;
using ::testing::ElementsAre;
using Op = ColorOperation::Op;
using terminal::color::RGB;

constexpr RGB red{255, 0, 0};
constexpr RGB white{255, 255, 255};
constexpr RGB blue{0, 0, 255};

// Copies the segmented list into a vector in iteration order, so one comparison checks both
// contents and order.
std::vector<Request> requestsOf(const ColorOperation& operation) {
  return {operation.requests.begin(), operation.requests.end()};
}

// `body` is the OSC number with its text, such as "10;?;?". `requests` is the complete list
// expected, so an empty one asserts that nothing was added.
struct Case {
  std::string_view body;
  Op op;
  std::vector<Request> requests;
};

TEST(ColorOperationTest, Requests) {
  // The rows 261 and 512 look alike but end in different checks: 261 is within max_index and fails
  // the range test, while 512 is above max_index and fails to parse.
  const Case cases[] = {
      {"4;1;red;2;?", Op::osc_4, {Set{Palette{1}, red}, Query{Palette{2}}}},
      {"4;1;red;2", Op::osc_4, {Set{Palette{1}, red}}},    // a lone trailing index
      {"4;1;nonsense;2;red", Op::osc_4, {}},               // stops at the bad colour
      {"4;;1;;red;;", Op::osc_4, {Set{Palette{1}, red}}},  // empty pieces are skipped
      {"4;256;?", Op::osc_4, {Query{Special{0}}}},
      {"4;260;#fff", Op::osc_4, {Set{Special{4}, white}}},
      {"4;261;?", Op::osc_4, {}},
      {"4;512;?", Op::osc_4, {}},
      {"4;+7;?;-0;?;-1;?", Op::osc_4, {Query{Palette{7}}, Query{Palette{0}}}},
      {"4;1_0;?", Op::osc_4, {Query{Palette{10}}}},
      {"5;4;#fff", Op::osc_5, {Set{Special{4}, white}}},
      {"5;5;#fff", Op::osc_5, {}},
      {"10;?;?", Op::osc_10, {Query{Dynamic::foreground}, Query{Dynamic::background}}},
      {"10;red;blue;?",
       Op::osc_10,
       {Set{Dynamic::foreground, red}, Set{Dynamic::background, blue}, Query{Dynamic::cursor}}},
      {"10;red;nonsense;?", Op::osc_10, {Set{Dynamic::foreground, red}}},
      {"19;red;blue", Op::osc_19, {Set{Dynamic::highlight_foreground, red}}},  // nothing after 19
      {"17;?;?;?",
       Op::osc_17,
       {Query{Dynamic::highlight_background}, Query{Dynamic::tektronix_cursor},
        Query{Dynamic::highlight_foreground}}},
      {"10", Op::osc_10, {}},
      {"104", Op::osc_104, {ResetPalette{}}},
      {"104;1;x;3", Op::osc_104, {Reset{Palette{1}}, Reset{Palette{3}}}},
      {"104;x", Op::osc_104, {ResetPalette{}}},
      {"104;257;999", Op::osc_104, {Reset{Special{1}}}},
      {"110", Op::osc_110, {Reset{Dynamic::foreground}}},
      {"112;", Op::osc_112, {Reset{Dynamic::cursor}}},
      {"119;;;", Op::osc_119, {Reset{Dynamic::highlight_foreground}}},
      {"111;0", Op::osc_111, {}},
  };
  // One parser runs all the rows, so requests left over from an earlier row would fail a later
  // one.
  Parser parser(&heapAllocator());
  for (const Case& c : cases) {
    const Command* command = parseString(parser, c.body);
    ASSERT_NE(command, nullptr) << c.body;
    const auto& operation = std::get<ColorOperation>(*command);
    EXPECT_EQ(operation.op, c.op) << c.body;
    EXPECT_EQ(requestsOf(operation), c.requests) << c.body;
  }
}

// Requests past the two inline ones go to segments of 4, 8, 16, ...; all come
// back in order and go back to the allocator at the reset.
TEST(ColorOperationTest, ManyRequestsKeepTheirOrder) {
  nimbrel::testing::CountingAllocator counting;
  Parser parser(&counting);
  // The counts sit at the edges of the storage: 2 fills the inline slots, 3 opens the segment of
  // 4, 6 fills it, 7 opens the segment of 8, and 30 = 2 + 4 + 8 + 16 fills the fourth block.
  for (const std::size_t count : {2, 3, 6, 7, 30, 150}) {
    std::string body = "4";
    std::vector<Request> expected;
    for (std::size_t i = 0; i < count; ++i) {
      // For i = 10 this adds ";10;#0a0000": the index in decimal, the same number in hex as the
      // red part. Each request is thus distinct, and a swap shows up.
      body += fmt::format(";{};#{:02x}0000", i, i);
      expected.push_back(Set{Palette{std::uint8_t(i)}, RGB{std::uint8_t(i), 0, 0}});
    }
    const Command* command = parseString(parser, body);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(requestsOf(std::get<ColorOperation>(*command)), expected) << count;
    // Frees the list inside `command`, which must not be read after this.
    parser.reset();
    EXPECT_EQ(counting.live_bytes, 0u);
  }
}

// Wherever memory runs out, the command comes with no requests, one line is
// logged, and nothing is left allocated.
TEST(ColorOperationTest, OutOfMemoryEmptiesTheList) {
  // Fifteen queries: 2 inline, 4 and 8 in the first two segments, and one that opens the third, so
  // the list has to grow several times.
  const std::string body = "4;0;?;1;?;2;?;3;?;4;?;5;?;6;?;7;?;8;?;9;?;10;?;11;?;12;?;13;?;14;?";
  // The loop has no bound of its own. It ends at the first `fail_at` the parse never reaches,
  // where all 15 requests must be there.
  for (std::size_t fail_at = 1;; ++fail_at) {
    // Made anew in each pass, so the match below sees the lines of one parse only.
    nimbrel::testing::LogCapture log;
    nimbrel::testing::FailingAllocator failing(fail_at);
    // Declared after `failing`, so it is destroyed first, while its allocator still exists.
    Parser parser(&failing);
    const Command* command = parseString(parser, body, esc);
    ASSERT_NE(command, nullptr);
    const auto& operation = std::get<ColorOperation>(*command);
    EXPECT_EQ(operation.terminator, Terminator::st);
    if (!failing.failed()) {
      EXPECT_EQ(operation.requests.size(), 15u);
      break;
    }
    EXPECT_EQ(operation.requests.size(), 0u) << fail_at;
    // substr(2) cuts "4;", as the logged data is only the text after the first ";".
    EXPECT_THAT(log.lines(), ElementsAre("info(osc_color): failed to parse OSC 4 color request "
                                         "err=error.OutOfMemory data=" +
                                         body.substr(2)));
    // Checked while the parser is still alive, so its destructor cannot be what freed the memory.
    EXPECT_EQ(failing.live_bytes, 0u);
  }
}

}  // namespace
}  // namespace nimbrel::terminal::osc
