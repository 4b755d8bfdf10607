// OSC 66: kitty's text sizing protocol.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "terminal/osc/TestParse.h"

namespace nimbrel::terminal::osc {
namespace {

using VAlign = KittyTextSizing::VAlign;
using HAlign = KittyTextSizing::HAlign;

// Fields not named here keep the defaults of KittyTextSizing, so rows built with this also check
// that the parser leaves those fields alone. The result views `text`, which must outlive it; the
// rows pass literals.
KittyTextSizing sized(std::string_view text, std::uint8_t scale = 1, std::uint8_t width = 0) {
  return {.scale = scale, .width = width, .text = TerminatedString(text)};
}

// Builds the whole captured line, level and scope included, since the logs are compared as exact
// strings.
std::string warning(std::string_view text) { return "warning(kitty_text_sizing): " + std::string(text); }

// A row can expect both a command and a warning: faulty metadata is skipped and the text is still
// sized.
struct Case {
  std::string text;  // what follows "66;"
  std::optional<KittyTextSizing> expected;
  std::vector<std::string> log;
};

TEST(TextSizingTest, Metadata) {
  // In the rows with repeated keys the second one overwrites the first only if it is valid:
  // "s=3:s=4" ends at 4, "s=3:s=9" stays at 3. The payload rows cover each way UTF-8 can be
  // refused, and the last one accepts sequences of two, three and four bytes, starting with
  // U+00A0, the first code point after the C1 controls.
  const Case cases[] = {
      {";hi", sized("hi"), {}},
      {"s=2:w=3;hi", sized("hi", 2, 3), {}},
      {"s=7:w=0:n=15:d=1;x",
       KittyTextSizing{7, 0, 15, 1, VAlign::top, HAlign::left, TerminatedString("x")},
       {}},
      {"v=2:h=1;hi", KittyTextSizing{1, 0, 0, 0, VAlign::center, HAlign::right, TerminatedString("hi")}, {}},
      {"s=2=3;hi", sized("hi", 2), {}},  // the value ends at the next "="
      {"s=+3;hi", sized("hi", 3), {}},
      {"s=3:s=4;hi", sized("hi", 4), {}},  // the last valid value
      {"s=3:s=9;hi", sized("hi", 3), {warning("invalid value for key 's': error.InvalidValue")}},
      {"s=0;hi", sized("hi"), {warning("invalid value for key 's': error.InvalidValue")}},
      {"s=9;hi", sized("hi"), {warning("invalid value for key 's': error.InvalidValue")}},
      {"s=;hi", sized("hi"), {warning("invalid value for key 's': error.InvalidValue")}},
      {"n=16;hi", sized("hi"), {warning("invalid value for key 'n': error.InvalidValue")}},
      {"v=3;hi", sized("hi"), {warning("invalid value for key 'v': error.InvalidValue")}},
      {"x=1;hi", sized("hi"), {warning("unknown key: 'x'")}},
      {"ss=1;hi", sized("hi"), {warning("key must be a single character")}},
      {"=1;hi", sized("hi"), {warning("key must be a single character")}},
      {"s;hi", sized("hi"), {warning("missing value")}},
      {"ss;hi", sized("hi"), {warning("key must be a single character")}},
      {"s=2::w=1;hi", sized("hi", 2, 1), {warning("key must be a single character")}},  // the empty part
      {"hi", std::nullopt, {warning("missing semicolon before payload")}},
      {";a\x1b", std::nullopt, {warning("payload is not escape code safe UTF-8")}},
      {";a\x7f", std::nullopt, {warning("payload is not escape code safe UTF-8")}},
      {";a\xc2\x85", std::nullopt, {warning("payload is not escape code safe UTF-8")}},  // U+0085
      {";\xff", std::nullopt, {warning("payload is not escape code safe UTF-8")}},
      {";\xc0\xaf", std::nullopt, {warning("payload is not escape code safe UTF-8")}},      // overlong
      {";\xed\xa0\x80", std::nullopt, {warning("payload is not escape code safe UTF-8")}},  // a surrogate
      {";\xe2\x82", std::nullopt, {warning("payload is not escape code safe UTF-8")}},      // cut short
      {";\xc2\xa0\xe2\x82\xac\xf0\x9f\x98\x80", sized("\xc2\xa0\xe2\x82\xac\xf0\x9f\x98\x80"), {}},
  };
  nimbrel::testing::LogCapture log;
  Parser parser(&heapAllocator());
  for (const Case& c : cases) {
    // Lines from the row before would otherwise count against this one.
    log.clear();
    // parsedCommand returns an optional Command, so the expected sizing is wrapped in the same
    // type, with nullopt staying an empty optional.
    const std::optional<Command> expected = c.expected ? std::optional<Command>(*c.expected) : std::nullopt;
    // The joined string is a temporary that lives to the end of this statement. The parsed text
    // does not depend on it, as it views the parser's own buffer.
    EXPECT_EQ(parsedCommand(parser, "66;" + c.text), expected) << c.text;
    EXPECT_EQ(log.lines(), c.log) << c.text;
  }
}

TEST(TextSizingTest, PayloadLength) {
  nimbrel::testing::LogCapture log;
  Parser parser(&heapAllocator());
  // The limit counts the bytes after the second ";", so "66;s=2;" takes nothing from the 4096.
  const Command* command = parseString(parser, "66;s=2;" + std::string(4096, 'x'));
  ASSERT_NE(command, nullptr);
  // Has to be read before the next parseString, which resets the parser that owns the command.
  EXPECT_EQ(std::get<KittyTextSizing>(*command).text.view().size(), 4096u);
  EXPECT_EQ(parseString(parser, "66;s=2;" + std::string(4097, 'x')), nullptr);
  // Comparing the full list also shows that the payload of exactly 4096 bytes logged nothing.
  EXPECT_EQ(log.lines(), std::vector{warning("payload is too long")});
}

}  // namespace
}  // namespace nimbrel::terminal::osc
