/*
 * Runs OSC 21 strings through the parser and checks the requests, the terminator and the log lines
 * that come out. Further tests cover the limit on requests, a failed allocation and the printed
 * form of a key. The log is captured because a skipped entry leaves no other trace: the command is
 * still returned, with a shorter list.
 */
#include "terminal/osc/KittyColor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/osc/TestParse.h"

namespace nimbrel::terminal::osc {
namespace {

using namespace kitty::color;
using terminal::color::RGB;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Case {
  std::string_view text;
  // In the order of the entries; empty when no entry is usable.
  std::vector<OSC::Request> requests;
  std::vector<std::string> log;
};

TEST(KittyColorTest, Entries) {
  // Spaces are allowed around a value but not before a key, so "background=? " is a query and "
  // 1=red" is unknown. A trailing ";" adds an empty entry, which costs a warning but leaves the
  // requests before it alone.
  const Case cases[] = {
      {"foreground=?;1=#ff0000;cursor=",
       {OSC::Query{Special::foreground}, OSC::Set{Palette{1}, RGB{255, 0, 0}}, OSC::Reset{Special::cursor}},
       {}},
      {"background", {OSC::Reset{Special::background}}, {}},
      {"background=? ", {OSC::Query{Special::background}}, {}},
      {"cursor_text= red ", {OSC::Set{Special::cursor_text, RGB{255, 0, 0}}}, {}},
      {"second_transparent_background=#fff",
       {OSC::Set{Special::second_transparent_background, RGB{255, 255, 255}}},
       {}},
      {"0_1=red", {OSC::Set{Palette{1}, RGB{255, 0, 0}}}, {}},
      {"255=?", {OSC::Query{Palette{255}}}, {}},
      {"Foreground=red", {}, {"warning(osc_kitty_color): unknown key in kitty color protocol: Foreground"}},
      {"256=red", {}, {"warning(osc_kitty_color): unknown key in kitty color protocol: 256"}},
      {"-1=red", {}, {"warning(osc_kitty_color): unknown key in kitty color protocol: -1"}},
      {"+1=red", {}, {"warning(osc_kitty_color): unknown key in kitty color protocol: +1"}},
      {" 1=red", {}, {"warning(osc_kitty_color): unknown key in kitty color protocol:  1"}},
      {"", {}, {"warning(osc_kitty_color): zero length key in kitty color protocol"}},
      {"1=?;",
       {OSC::Query{Palette{1}}},
       {"warning(osc_kitty_color): zero length key in kitty color protocol"}},
      {"=red", {}, {"warning(osc_kitty_color): zero length key in kitty color protocol"}},
      {"1=nonsense;2=?",
       {OSC::Query{Palette{2}}},
       {"warning(osc_kitty_color): invalid color format in kitty color protocol: nonsense"}},
  };
  nimbrel::testing::LogCapture log;
  Parser parser(&heapAllocator());
  for (const Case& c : cases) {
    log.clear();
    const Command* command = parseString(parser, "21;" + std::string(c.text));
    // Holds for rows with only bad entries too: they give a command with an empty list, not a null
    // pointer.
    ASSERT_NE(command, nullptr) << c.text;
    const auto& kitty = std::get<KittyColorProtocol>(*command);
    // Copied into a vector so that it can be compared with the expected requests in order.
    EXPECT_EQ(std::vector(kitty.list.items().begin(), kitty.list.items().end()), c.requests) << c.text;
    // parseString gets no terminator in this test, and the command then reports bel.
    EXPECT_EQ(kitty.terminator, Terminator::bel);
    EXPECT_EQ(log.lines(), c.log) << c.text;
  }
}

// 526 requests at most; one more entry of any kind drops the whole string.
TEST(KittyColorTest, EntryLimit) {
  nimbrel::testing::LogCapture log;
  // Counts the bytes still allocated, to show that neither parse leaks its list.
  nimbrel::testing::CountingAllocator counting;
  Parser parser(&counting);
  std::string text = "21";
  // Even turns add ";2=?" and odd turns add ";1", which makes 526 entries after "21".
  for (std::size_t i = 0; i < OSC::max_requests; ++i) text += i % 2 ? ";1" : ";2=?";  // resets and queries
  const Command* command = parseString(parser, text);
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(std::get<KittyColorProtocol>(*command).list.size(), OSC::max_requests);
  EXPECT_THAT(log.lines(), IsEmpty());

  // The extra ";" adds an empty entry, number 527.
  EXPECT_EQ(parseString(parser, text + ";"), nullptr);
  EXPECT_EQ(parser.state(), State::invalid);
  // The limit is the only warning. A second one about a zero length key would mean that the entry
  // was read before the count was checked.
  EXPECT_THAT(log.lines(), ElementsAre("warning(osc_kitty_color): exceeded limit for number of keys in kitty "
                                       "color protocol, ignoring"));
  // The parser is still alive here, so the list of the first command and the one dropped at the
  // limit have both been freed already.
  EXPECT_EQ(counting.live_bytes, 0u);
}

TEST(KittyColorTest, OutOfMemoryDropsTheEntry) {
  nimbrel::testing::LogCapture log;
  // Makes the first allocation fail and lets the next one through.
  nimbrel::testing::FailingAllocator failing(1);
  Parser parser(&failing);
  const Command* command = parseString(parser, "21;1=?;2=?");
  ASSERT_NE(command, nullptr);
  // The request for entry 1 found no storage, so the one for entry 2 takes the first place in the
  // list.
  EXPECT_EQ(std::get<KittyColorProtocol>(*command).list.items()[0], OSC::Request(OSC::Query{Palette{2}}));
  EXPECT_THAT(log.lines(),
              ElementsAre("warning(osc_kitty_color): unable to append kitty color protocol option: "
                          "error.OutOfMemory"));
}

TEST(KittyColorTest, KeyTextForm) {
  EXPECT_EQ(fmt::format("{}", Kind(Palette{7})), "7");
  EXPECT_EQ(fmt::format("{}", Kind(Palette{255})), "255");
  EXPECT_EQ(fmt::format("{}", Kind(Special::cursor_text)), "cursor_text");
  // Padding applies to the finished text: two digits in a width of 8 get six spaces.
  EXPECT_EQ(fmt::format("[{:>8}]", Kind(Palette{12})), "[      12]");
  EXPECT_EQ(fmt::format("[{:<8}]", Kind(Special::cursor)), "[cursor  ]");
}

}  // namespace
}  // namespace nimbrel::terminal::osc
