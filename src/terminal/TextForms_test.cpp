/*
 * Checks the exact text of the log forms, spaces included. Records built by hand come first, then
 * actions that the real parser makes from input bytes, which also shows which actions a sequence
 * produces and in what order. The last test sends a CSI record through an error message and
 * compares what arrives in the log lines and in the journal.
 */
#include "terminal/TextForms.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "platform/log/ErrorMessages.h"
#include "support/LogCapture.h"
#include "terminal/TabClear.h"
#include "terminal/osc/Parser.h"

namespace nimbrel::terminal {
namespace {

using Csi = Parser::CsiRecord;
using Esc = Parser::EscRecord;
using Dcs = Parser::DcsRecord;

// 1, 2, ..., 24: the most parameters a sequence keeps.
std::vector<std::uint16_t> mostParams() {
  // The values all differ, so a parameter that was lost or moved would show in the text.
  std::vector<std::uint16_t> params(Parser::max_params);
  std::iota(params.begin(), params.end(), std::uint16_t{1});
  return params;
}

// Empty intermediates still leave the space on either side of them, and the final byte goes out
// raw, even when it is a control or lies above 0x7F.
TEST(TextFormsTest, EscRecord) {
  const struct {
    Esc esc;
    std::string expected;
  } cases[] = {
      {{"(", 'B'}, "ESC ( B"},   {{"", 'c'}, "ESC  c"},  // no intermediates leave two spaces
      {{"", '7'}, "ESC  7"},     {{"#", '8'}, "ESC # 8"},
      {{"()", 'B'}, "ESC () B"}, {{"", 0x07}, "ESC  \x07"},  // a byte that prints nothing is written as it is
      {{"", 0x9C}, "ESC  \x9C"},
  };
  for (const auto& c : cases) EXPECT_EQ(fmt::format("{}", c.esc), c.expected);
}

TEST(TextFormsTest, CsiRecord) {
  const std::uint16_t one_two[] = {1, 2};
  // 65535 is the largest value a 16-bit parameter can hold. The span of this array cut to length 0
  // gives a record with no parameters.
  const std::uint16_t largest[] = {65535, 0};
  const std::vector<std::uint16_t> most = mostParams();
  const struct {
    Csi csi;
    std::string expected;
  } cases[] = {
      {{"?", std::span<const std::uint16_t>(largest).first(0), {}, 'h'}, "ESC [ ? {  } h"},
      {{"", one_two, {}, 'H'}, "ESC [  { 1, 2 } H"},
      {{">", {}, {}, 'c'}, "ESC [ > {  } c"},
      {{"", {}, {}, 'm'}, "ESC [  {  } m"},
      {{"?$", std::span(one_two).first(1), {}, 'p'}, "ESC [ ?$ { 1 } p"},
      {{" ", std::span(one_two).first(1), {}, 'q'}, "ESC [   { 1 } q"},
      {{"", largest, {}, 'A'}, "ESC [  { 65535, 0 } A"},
      {{"", one_two, {.mask = 1}, 'm'}, "ESC [  { 1, 2 } m"},  // colons are not shown
      {{"", most, {}, 'm'},
       "ESC [  { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24 } m"},
      {{"", {}, {}, 0x7F}, "ESC [  {  } \x7F"},
  };
  for (const auto& c : cases) EXPECT_EQ(fmt::format("{}", c.csi), c.expected);
}

// Unlike the ESC and CSI forms, this one writes bytes as decimal numbers: '$' is 36, '+' is 43 and
// 'q' is 113.
TEST(TextFormsTest, DcsRecord) {
  const std::uint16_t params[] = {1000, 2};
  EXPECT_EQ(fmt::format("{}", Dcs{"$", {}, 'q'}), ".{ .intermediates = { 36 }, .params = {  }, .final = 113 }");
  EXPECT_EQ(fmt::format("{}", Dcs{"", std::span(params).first(1), 'p'}),
            ".{ .intermediates = {  }, .params = { 1000 }, .final = 112 }");
  EXPECT_EQ(fmt::format("{}", Dcs{"+$", params, 'q'}),
            ".{ .intermediates = { 43, 36 }, .params = { 1000, 2 }, .final = 113 }");
}

TEST(TextFormsTest, ByteListAndEnums) {
  EXPECT_EQ(fmt::format("{}", ByteList{""}), "{  }");
  // The explicit length 3 keeps the zero byte in the view; made from the literal alone, the view
  // would end before it.
  EXPECT_EQ(fmt::format("{}", ByteList{std::string_view("-\xff\0", 3)}), "{ 45, 255, 0 }");
  EXPECT_EQ(fmt::format("{}", TabClear::current), ".current");
  EXPECT_EQ(fmt::format("{}", TabClear::all), ".all");
  // 2 and 255 have no named enumerator to show, so the number itself is written.
  EXPECT_EQ(fmt::format("{}", TabClear(2)), "@enumFromInt(2)");
  EXPECT_EQ(fmt::format("{}", TabClear(255)), "@enumFromInt(255)");
}

// Actions as the parser makes them from bytes.
std::vector<std::string> actionTexts(std::string_view bytes) {
  Parser parser;
  osc::Parser osc;
  std::vector<std::string> texts;
  for (const char byte : bytes) {
    // One byte can produce several actions. The parser returns a row of optional slots, and the
    // empty ones are skipped while the order of the others is kept.
    for (const auto& action : parser.next(std::uint8_t(byte), osc)) {
      // Formatted before the next byte is fed, so no action has to outlive the step that made it.
      if (action) texts.push_back(fmt::format("{}", *action));
    }
  }
  return texts;
}

// The colon in "4:3" sets bit 0 of the separator mask, giving 1, while the semicolon in "1;2"
// leaves the mask 0. In the DCS case the closing ESC "\" accounts for two actions: the unhook, and
// then an ESC dispatch whose final byte 92 is the backslash.
TEST(TextFormsTest, ParsedActions) {
  const struct {
    std::string_view bytes;
    std::vector<std::string> expected;
  } cases[] = {
      {"\x1b[4:3m",
       {"terminal.Parser.Action{ .csi_dispatch = .{ .intermediates = {  }, .params = { 4, 3 }, .params_sep = .{ .mask "
        "= 1 }, .final = 109 } }"}},
      {"\x1b[m",
       {"terminal.Parser.Action{ .csi_dispatch = .{ .intermediates = {  }, .params = {  }, .params_sep = .{ .mask = 0 "
        "}, .final = 109 } }"}},
      {"\x1b[?1;2$p",
       {"terminal.Parser.Action{ .csi_dispatch = .{ .intermediates = { 63, 36 }, .params = { 1, 2 }, .params_sep = .{ "
        ".mask = 0 }, .final = 112 } }"}},
      {"\x1b(B", {"terminal.Parser.Action{ .esc_dispatch = .{ .intermediates = { 40 }, .final = 66 } }"}},
      {"\x1b\x07", {"terminal.Parser.Action{ .execute = 0x7 }"}},
      {"\x1b]2;hi\x07", {"terminal.Parser.Action{ .osc_dispatch = .{ .change_window_title = { 104, 105 } } }"}},
      {"\x1bP$qm\x1b\\",
       {"terminal.Parser.Action{ .dcs_hook = .{ .intermediates = { 36 }, .params = {  }, .final = 113 } }",
        "terminal.Parser.Action{ .dcs_put = 0x6d }", "terminal.Parser.Action{ .dcs_unhook = void }",
        "terminal.Parser.Action{ .esc_dispatch = .{ .intermediates = {  }, .final = 92 } }"}},
  };
  for (const auto& c : cases) EXPECT_EQ(actionTexts(c.bytes), c.expected) << c.bytes;
}

// These take one, two and four bytes in UTF-8. The number is hexadecimal without padding, so
// U+0041 reads U+41.
TEST(TextFormsTest, PrintedCodePoints) {
  const struct {
    char32_t codepoint;
    const char* expected;
  } cases[] = {
      {U'A', "terminal.Parser.Action{ .print = 'A' (U+41) }"},
      {U'\u00e9', "terminal.Parser.Action{ .print = '\xc3\xa9' (U+E9) }"},
      {U'\U0001F600', "terminal.Parser.Action{ .print = '\xf0\x9f\x98\x80' (U+1F600) }"},
  };
  for (const auto& c : cases) EXPECT_EQ(fmt::format("{}", Parser::Action::print(c.codepoint)), c.expected);
}

TEST(TextFormsTest, CsiRecordInBothLogDestinations) {
  const std::uint16_t one_two[] = {1, 2};
  const struct {
    Csi csi;
    std::string shown;
  } cases[] = {
      {{"", {}, {}, 't'}, "ESC [  {  } t"},
      {{"?", one_two, {}, 't'}, "ESC [ ? { 1, 2 } t"},
  };
  for (const auto& c : cases) {
    // A fresh capture for each case, since ElementsAre demands that the message be the only entry.
    testing::LogCapture captured;
    error_log::csiTWithoutParameters(c.csi);
    // The wording is fixed and only the sequence varies; the second case carries parameters to
    // show that they reach the message.
    const std::string message = "ignoring CSI t with no parameters: " + c.shown;
    // The two destinations frame the same message differently: the log line puts level and scope
    // in front, the journal entry keeps type and scope as fields and repeats the scope in its
    // text.
    EXPECT_THAT(captured.lines(), ::testing::ElementsAre("error(stream): " + message));
    EXPECT_THAT(captured.journal(), ::testing::ElementsAre(testing::JournalEntry{
                                        platform::LogType::fault, "stream", "stream: " + message}));
  }
}

}  // namespace
}  // namespace nimbrel::terminal
