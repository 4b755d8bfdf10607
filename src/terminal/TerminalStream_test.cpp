// The byte loop of the terminal-only stream: text and controls in ground,
// sequences through the parser, and state carried across any cut of the input.

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <random>

#include "support/LogCapture.h"
#include "terminal/TestStream.h"

namespace nimbrel::terminal {
namespace {

using ::testing::ElementsAre;

struct TextCase {
  std::string name;
  std::string input;
  std::u32string row0;
  std::u32string row1;
  std::uint16_t x;
  std::uint16_t y;
};

class StreamText : public ::testing::TestWithParam<TextCase> {};

TEST_P(StreamText, ShowsTheRowsAndCursor) {
  const TextCase& c = GetParam();
  StreamTerminal t;
  t.feed(c.input);
  EXPECT_EQ(rowText(t.screen(), 0), c.row0);
  EXPECT_EQ(rowText(t.screen(), 1), c.row1);
  EXPECT_EQ(t.screen().cursor.x, c.x);
  EXPECT_EQ(t.screen().cursor.y, c.y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StreamText,
    ::testing::Values(
        TextCase{"PlainText", "abc", U"abc", U"", 3, 0},
        TextCase{"CrLf", "ab\r\ncd", U"ab", U"cd", 2, 1},
        TextCase{"LfKeepsColumn", "ab\ncd", U"ab", U"  cd", 4, 1},
        TextCase{"VtAndFfAreLinefeeds", "a\vb\fc", U"a", U" b", 3, 2},
        TextCase{"TabToNextStop", "a\tb", U"a       b", U"", 9, 0},
        TextCase{"EuroSign", "\xE2\x82\xAC", U"\u20AC", U"", 1, 0},
        TextCase{"BrokenSequenceThenByte", "\xE2(", U"\uFFFD(", U"", 2, 0},
        TextCase{"BrokenSequenceThenLinefeed", "\xC3\n", U"\uFFFD", U"", 1, 1},
        TextCase{"C0FromTextPrints", "\x1C\x18\x7F", U"\x1C\x18\x7F", U"", 3, 0},
        TextCase{"C0InsideCsiIgnoredOrAbandons", "\x1b[2\x1C" "C\x1b[3\x18" "C\x1b[3\x7F" "C", U"  C", U"", 6, 0},
        TextCase{"BackspaceInsideCsi", "\x1b[2;3\bH", U"", U"", 2, 1},
        TextCase{"C1ReachedInEscapeIndexes", "a\x1b\x84" "b", U"a", U" b", 2, 1},
        TextCase{"OscControlsIgnored", "\x1b]2;\x0Ct\x07x", U"x", U"", 1, 0},
        TextCase{"ApcStringConsumed", "\x1bXGabc\x1b\\d", U"d", U"", 1, 0},
        TextCase{"DcsStringConsumed", "\x1bP1$qm\x1b\\d", U"d", U"", 1, 0}),
    [](const auto& info) { return info.param.name; });

TEST(TerminalStream, SgrBetweenCharacters) {
  StreamTerminal t;
  t.feed("A\x1b[31mB");
  EXPECT_EQ(readActive(t.screen(), 0, 0).style.fg_color, Style::Color{});
  EXPECT_EQ(readActive(t.screen(), 1, 0).style.fg_color, Style::Color::fromPalette(1));
}

// Text of every length up to past the short-run bound, ending at a sequence,
// at the input's end or at a character of more than one byte, lands whole
// and in order; a control among it still acts.
TEST(TerminalStream, TextOfEveryLengthBetweenSequences) {
  const std::string_view letters = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (std::size_t length = 1; length < 50; ++length) {
    const std::string text(letters.substr(0, length));
    const std::u32string shown(text.begin(), text.end());
    for (const std::string_view end : {"\x1b[31mZ", "", "\xC3\xA9"}) {
      SCOPED_TRACE(::testing::PrintToString(text + std::string(end)));
      StreamTerminal t(80, 3);
      t.feed(text + std::string(end) + "\r\n" + text.substr(0, length / 2) + "\tq" + text.substr(length / 2));
      const bool sequence = end.starts_with('\x1b');
      const std::u32string first = end.empty() ? shown : shown + (sequence ? U"Z" : U"\u00E9");
      EXPECT_EQ(rowText(t.screen(), 0), first);
      if (sequence) {
        EXPECT_EQ(readActive(t.screen(), std::uint16_t(length), 0).style.fg_color, Style::Color::fromPalette(1));
      }
      StreamTerminal alone(80, 3);
      alone.feed(text + std::string(end));
      EXPECT_EQ(rowText(alone.screen(), 0), first);
      const std::size_t tab_stop = (length / 2 / 8 + 1) * 8;
      EXPECT_EQ(rowText(t.screen(), 1), shown.substr(0, length / 2) + std::u32string(tab_stop - length / 2, U' ') + U"q" +
                                            shown.substr(length / 2));
    }
  }
}

// 24 parameters are the most a sequence may carry; one more drops it whole.
TEST(TerminalStream, ParameterLimit) {
  std::string params;
  for (int i = 0; i < 23; ++i) params += "0;";
  StreamTerminal t;
  t.feed("\x1b[" + params + "31mA\x1b[0m\x1b[0;" + params + "31mB");
  EXPECT_EQ(readActive(t.screen(), 0, 0).style.fg_color, Style::Color::fromPalette(1));
  EXPECT_EQ(readActive(t.screen(), 1, 0).style.fg_color, Style::Color{});
}

TEST(TerminalStream, ColonSgrIsDirectColour) {
  StreamTerminal t;
  t.feed("\x1b[38:2::1:2:3mX");
  EXPECT_EQ(readActive(t.screen(), 0, 0).style.fg_color, Style::Color::fromRgb({1, 2, 3}));
}

TEST(TerminalStream, CharacterCutBetweenSlices) {
  StreamTerminal t;
  t.feed("\xE2");
  t.feed("\x82\xAC");
  EXPECT_EQ(rowText(t.screen(), 0), U"\u20AC");
}

// Input that exercises every path of the loop: text, C0 in text and in
// sequences, CSI with colons, ESC, OSC, DCS, APC, multi-byte characters,
// invalid UTF-8 and wide characters.
constexpr std::string_view mixed_input =
    "A\x1b[31mB\xE2\x82\xAC\r\n\x1b[2;3H\xF0\x9F\x98\x80x\x1b[38:2::1:2:3mC\x1b]2;t\x07"
    "\x1b[?25l\tq\x1bP1$qm\x1b\\\xE4\xB8\xAD" "e\xCC\x81\xC3(\x1b#8\x1b[3;1HZ\x1b[1@\x1b[K\x1bXab\x1b\\"
    "\x1b(0lq\x1b(B\x0e\x0f\x1b[2Sz\x1b[0;4:3;1mw\x1b" "7\x1b[4;4r\x1b[5;1H\n\n\x1b" "8y";

TEST(TerminalStream, EverySplitGivesTheSameScreen) {
  StreamTerminal whole;
  whole.feed(mixed_input);
  const std::vector<CellContent> expected = activeCells(whole.screen());
  for (std::size_t split = 1; split < mixed_input.size(); ++split) {
    StreamTerminal parts;
    parts.feed(mixed_input.substr(0, split));
    parts.feed(mixed_input.substr(split));
    ASSERT_EQ(activeCells(parts.screen()), expected) << "split at " << split;
    ASSERT_EQ(parts.screen().cursor.x, whole.screen().cursor.x) << "split at " << split;
    ASSERT_EQ(parts.screen().cursor.y, whole.screen().cursor.y) << "split at " << split;
  }
}

// Beyond one chunk: random slices of a long input with sequences straddling
// every chunk boundary end as the whole does.
TEST(TerminalStream, RandomSlicesOfALongInputGiveTheSameScreen) {
  std::string input;
  for (int i = 0; input.size() < 3 * TerminalStream<>::chunk_size; ++i) input += mixed_input;
  StreamTerminal whole(40, 12);
  whole.feed(input);
  std::mt19937 random(7);
  StreamTerminal sliced(40, 12);
  for (std::size_t at = 0; at < input.size();) {
    const std::size_t length = std::uniform_int_distribution<std::size_t>(1, 5000)(random);
    sliced.feed(std::string_view(input).substr(at, length));
    at += length;
  }
  EXPECT_EQ(activeCells(sliced.screen()), activeCells(whole.screen()));
}

// A byte at a time through nextByte ends as the bulk path does, with the
// same warnings.
TEST(TerminalStream, ByteByByteGivesTheSameScreen) {
  std::string input;
  for (int i = 0; input.size() < TerminalStream<>::chunk_size + 100; ++i) input += mixed_input;
  input += "\x1b[1:2H\x03\x1b#c\xe2\x82\x1b[m\xff\x1bP$qm\x1b\\\x1b[?1049h\x1b]2;t\x07";
  // Short text ended by a control that prints, and text with DEL in it.
  input += "ab\x1a\x1b[1mc\x7f\x19" "d\x1b[m";
  testing::LogCapture whole_log;
  StreamTerminal whole(40, 12);
  whole.feed(input);
  const std::vector<std::string> whole_lines = whole_log.lines();
  testing::LogCapture bytes_log;
  StreamTerminal bytes(40, 12);
  for (const char byte : input) bytes.stream.nextByte(std::uint8_t(byte));
  EXPECT_EQ(activeCells(bytes.screen()), activeCells(whole.screen()));
  EXPECT_EQ(bytes.screen().cursor.x, whole.screen().cursor.x);
  EXPECT_EQ(bytes.screen().cursor.y, whole.screen().cursor.y);
  EXPECT_EQ(bytes.terminal->title(), whole.terminal->title());
  EXPECT_EQ(bytes_log.lines(), whole_lines);
}

TEST(TerminalStream, Warnings) {
  testing::LogCapture captured;
  StreamTerminal t;
  t.feed("\x1b[1:2H\x1b[?9999h\x03\x1b[1;2;3H\x1b[g\x1b]");
  EXPECT_THAT(captured.lines(),
              ElementsAre("warning(parser): CSI colon or mixed separators only allowed for 'm' command, got: "
                          "terminal.Parser.Action{ .csi_dispatch = .{ .intermediates = {  }, .params = { 1, 2 }, "
                          ".params_sep = .{ .mask = 1 }, .final = 72 } }",
                          "warning(stream): unimplemented mode: 9999",
                          "warning(stream): invalid C0 character, ignoring: 0x3",
                          "warning(stream): invalid CUP command: ESC [  { 1, 2, 3 } H",
                          "warning(stream): invalid tab clear command: ESC [  {  } g"));
}

}  // namespace
}  // namespace nimbrel::terminal
