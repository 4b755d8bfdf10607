#include "terminal/sgr/PlainSequence.h"

#include <random>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "terminal/TestStream.h"
#include "terminal/sgr/TestParams.h"

namespace nimbrel::terminal {
namespace {

std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The forms taken read their whole sequence, give the parameters the VT parser
// would and leave the style as SgrIterator leaves it; the others are left alone.
TEST(PlainSgrSequence, TakesTheCommonFormsOnly) {
  struct Case {
    std::string_view bytes;
    std::string_view params;  // as the parser would store them; unused when not taken
    bool taken;
  };
  const Case cases[] = {
      {"\x1b[38;5;200;48;5;7mxyz", "38;5;200;48;5;7", true},
      {"\x1b[38;2;255;0;9mxyz", "38;2;255;0;9", true},
      {"\x1b[58;5;1;4;1;31;107;0mxyz", "58;5;1;4;1;31;107;0", true},
      {"\x1b[007;22;39;49;59mxyz", "007;22;39;49;59", true},
      {"\x1b[1;48;2;1;22;255;38;5;9mxyz", "1;48;2;1;22;255;38;5;9", true},
      {"\x1b[28;5;1mxyz", "28;5;1", true},  // attributes that look like a colour form's start
      {"\x1b[1;2;3;4;5;6;7;8;9;1;2;3;4;38;5;1m...", "1;2;3;4;5;6;7;8;9;1;2;3;4;38;5;1", true},
      {"\x1b[mxyz", "", false},           // the bare reset
      {"\x1b[1;;2mxyz", "", false},       // an empty parameter
      {"\x1b[1234mxyz", "", false},       // four digits
      {"\x1b[4\xc9;1mxyz", "", false},    // a byte that wraps past 0xFF when digits are sought
      {"\x1b[1\xb1mxyz", "", false},      // a digit with its high bit set
      {"\x1b[38:5:1mxyz", "", false},     // colons
      {"\x1b[38;5;256mxyz", "", false},   // an index past the palette
      {"\x1b[38;2;1;2mxyz", "", false},   // a colour form cut short
      {"\x1b[38;3;1mxyz", "", false},     // no colour form
      {"\x1b[68;5;1mxyz", "", false},     // no colour code
      {"\x1b[38;5;1000mxyz", "", false},  // four digits after a colour form
      {"\x1b[48;2;1;2;3", "", false},     // a colour form at the end of the bytes
      {"\x1b[99mxyz", "", false},         // no attribute
      {"\x1b[?1mxyz", "", false},         // a private marker
      {"\x1b[1 mxyz", "", false},         // an intermediate
      {"\x1b[1;2", "", false},         // not ended within the bytes
      {"\x1b[1;2m", "", false},        // the end too near to read a number's window past it
      {"\x1b[1;2;3;4;5;6;7;8;9;1;2;3;4;5;7;8;9m...", "", false},  // more parameters than kept
      {"\x1b[1;2;3;4;5;6;7;8;9;1;2;3;4;5;38;5;1m...", "", false},
  };
  for (const Case& c : cases) {
    Style style;
    style.flags.set(Style::Flag::italic, true);
    const Style before = style;
    sgr::PlainParams params;
    const std::size_t length = sgr::applyPlainSequence(bytesOf(c.bytes), style, params);
    if (!c.taken) {
      EXPECT_EQ(length, 0u) << c.bytes.substr(1);
      continue;
    }
    EXPECT_EQ(length, c.bytes.find('m') + 1) << c.bytes.substr(1);
    const CsiParams expected = csiParams(c.params);
    EXPECT_TRUE(std::ranges::equal(params.view(), expected.params)) << c.bytes.substr(1);
    Style general = before;
    expected.iterator().applyTo(general);
    EXPECT_EQ(style, general) << c.bytes.substr(1);
  }
}

// SGR sequences of plain, nearly plain and other forms, with text between.
std::string randomSgrText(std::mt19937& random, std::size_t size) {
  const auto pick = [&](unsigned n) { return unsigned(random() % n); };
  const auto number = [&] {
    const unsigned value = pick(4) == 0 ? pick(300) : pick(110);
    // Leading zeros now and then, four digits and more rarely.
    return std::string(pick(8) == 0 ? pick(3) : 0, '0') + std::to_string(value);
  };
  std::string out;
  while (out.size() < size) {
    out += "\x1b[";
    for (unsigned n = pick(20) == 0 ? 0 : 1 + pick(pick(10) == 0 ? 20 : 4); n > 0; --n) {
      switch (pick(6)) {
        case 0:
          out += fmt::format("{};5;{}", 38 + 10 * pick(3), number());
          break;
        case 1:
          out += fmt::format("{};2;{};{};{}", 38 + 10 * pick(3), number(), number(), number());
          break;
        case 2:
          out += pick(10) == 0 ? "" : number();
          break;
        default:
          out += std::to_string(pick(110));
      }
      if (n > 1) out += pick(30) == 0 ? ':' : ';';
    }
    if (pick(40) != 0) out += pick(40) == 0 ? 'H' : 'm';
    for (unsigned n = pick(3); n > 0; --n) out += char('a' + pick(26));
  }
  return out;
}

// Fed whole, the stream takes the plain sequences in one pass; a byte at a
// time, every sequence goes through the VT parser. Both end every sequence
// with the same cursor style, and with the same screen.
TEST(PlainSgrSequence, EndsAsTheParserDoes) {
  std::mt19937 random(89);
  for (int round = 0; round < 20; ++round) {
    const std::string input = randomSgrText(random, 3000 + random() % 3000);
    StreamTerminal whole(30, 6);
    StreamTerminal bytes(30, 6);
    for (std::size_t at = 0; at < input.size();) {
      const std::size_t end = std::min(input.find('\x1b', at + 1), input.size());
      whole.feed(std::string_view(input).substr(at, end - at));
      for (std::size_t k = at; k < end; ++k) bytes.stream.nextByte(std::uint8_t(input[k]));
      ASSERT_EQ(whole.screen().cursor.style, bytes.screen().cursor.style) << input.substr(at, end - at);
      at = end;
    }
    EXPECT_EQ(activeCells(whole.screen()), activeCells(bytes.screen()));
    // And fed in one slice, where sequences meet the ends of chunks.
    StreamTerminal slice(30, 6);
    slice.feed(input);
    EXPECT_EQ(activeCells(slice.screen()), activeCells(bytes.screen()));
    EXPECT_EQ(slice.screen().cursor.style, bytes.screen().cursor.style);
  }
}

}  // namespace
}  // namespace nimbrel::terminal
