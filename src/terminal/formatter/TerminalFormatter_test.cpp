// A terminal written with its palette, its rows and its cursor's pen, fed to
// a fresh terminal of the same size, gives back the same palette, the same
// cells from the oldest history row on, and the same pen. What VT output of
// rows does not carry (cell hyperlinks, wrap flags) is left out as in
// VtRoundTrip_test.cpp.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "base/TestWriters.h"
#include "terminal/TestStream.h"
#include "terminal/formatter/TerminalFormatter.h"

namespace nimbrel::terminal::formatter {
namespace {

// A failed write is reported without stopping, so the caller still gets the text written up to
// that point.
std::string formatted(const Terminal& terminal) {
  input::testing::StringWriter out;
  EXPECT_TRUE(TerminalFormatter::replayable(terminal).format(out));
  return out.text;
}

// Index 3 with {1, 2, 3} gives "4;3;rgb:01/02/03" between ESC ] and ESC \, the exact bytes the
// formatter must write, whichever terminator the program used when it set the colour.
std::string paletteEntry(std::size_t index, Rgb rgb) {
  return fmt::format("\x1b]4;{};rgb:{:02x}/{:02x}/{:02x}\x1b\\", index, rgb.r, rgb.g, rgb.b);
}

// Line ends stand between rows, so text on the first of 24 rows is followed by 23 of them, not 24.
std::string lineEnds(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "\r\n";
  return text;
}

// Each line ends in CR LF, so `last` starts on a row of its own: 100 lines and `last` take 101
// rows, of which a 24-row terminal keeps 24 active and pushes 77 into history. The colour is never
// reset, so the pen is still coloured when `last` begins.
std::string manyLines(int count, std::string_view last) {
  std::string text;
  for (int line = 0; line < count; ++line) {
    text += "\x1b[3" + std::to_string(line % 8) + "mline " + std::to_string(line) + "\r\n";
  }
  return text + std::string(last);
}

struct Case {
  const char* name;
  std::string input;
};

// The entries differ in what they leave behind: a changed palette, an open style or link, history
// rows, or text that wraps. In "wide characters" the 79 dashes leave one free column of 80, too
// narrow for the next character, so it moves to the next row and leaves the spacer head that
// shown() evens out. In "soft-wrapped rows" 200 letters fill two rows and 40 cells of a third.
const Case corpus[] = {
    {"empty", ""},
    {"styles", "\x1b[1mbold\x1b[0m \x1b[3;4mitalic\x1b[0m \x1b[38;5;196mred\x1b[48;2;1;2;3m on rgb\x1b[0m "
               "\x1b[4:3m\x1b[58;5;4mcurly\x1b[0m \x1b[7;9;2minverse\x1b[22;27mstruck\r\n\x1b[5;8mblink hidden"},
    {"palette changes", "\x1b]4;1;rgb:12/34/56\x1b\\\x1b]4;200;#abcdef\x07\x1b]4;0;rgb:ff/ff/ff;255;rgb:01/02/03\x07"
                        "\x1b[31mindexed\x1b[38;5;200m too"},
    {"hyperlink left open", "before \x1b]8;;http://example.com/a\x1b\\inside"},
    {"hyperlink with an id left open", "\x1b]8;id=42;file:///tmp/x\x1b\\linked\x1b[1;4m"},
    {"hyperlink closed", "\x1b]8;;http://example.com\x1b\\link\x1b]8;;\x1b\\ after"},
    {"wide characters", "\xE4\xB8\xAD\xE6\x96\x87 x\xF0\x9F\x98\x80y\r\n" + std::string(79, '-') + "\xE4\xB8\xAD!"},
    {"soft-wrapped rows", std::string(200, 'w') + "\x1b[1m end"},
    {"scrollback", manyLines(100, "\x1b[1;32mlast")},
    {"scrollback with a wide line", manyLines(30, "") + "\xE4\xB8\xAD\xE6\x96\x87\x1b[7m"},
    {"scrollback ending in a blank row", manyLines(40, "")},
    {"cleared after scrolling", manyLines(40, "\x1b[H\x1b[2Jprompt$ ")},
    {"cursor style left open", "text\x1b[1;35;48;5;17m"},
};

class TerminalRoundTrip : public ::testing::TestWithParam<Case> {};

// A wide character that did not fit at a row's end left a spacer head there,
// which shows nothing: rows not joined on replay leave an empty cell instead.
CellContent shown(const Screen& screen, std::uint16_t x, std::uint32_t y) {
  // With the screen tag, y counts from the oldest history row rather than from the top of the
  // active area.
  CellContent content = shownByVt(screen, x, y, point::Tag::screen);
  if (content.wide == Cell::Wide::spacer_head) {
    content = CellContent{.text = U" ", .wide = Cell::Wide::narrow, .style = {}, .link = std::nullopt};
  }
  return content;
}

// Cells of every row the page list holds, history rows first.
void expectSameCells(const Screen& replayed, const Screen& original) {
  // The row counts must agree before the loop, which takes its bounds from the original and would
  // otherwise ask the replayed screen for rows it lacks. A fatal failure here leaves this helper
  // only; the calling test still goes on to compare the pens.
  ASSERT_EQ(replayed.pages.total_rows, original.pages.total_rows);
  for (std::uint32_t y = 0; y < original.pages.total_rows; ++y) {
    for (std::uint16_t x = 0; x < original.cols(); ++x) {
      ASSERT_EQ(shown(replayed, x, y), shown(original, x, y)) << "cell " << x << "," << y;
    }
  }
}

void expectSamePen(const Screen::Cursor& replayed, const Screen::Cursor& original) {
  EXPECT_EQ(replayed.style, original.style);
  // Fatal, because both links are dereferenced below once the original is known to have one.
  ASSERT_EQ(replayed.hyperlink.has_value(), original.hyperlink.has_value());
  if (!original.hyperlink) return;
  EXPECT_EQ(replayed.hyperlink->uri(), original.hyperlink->uri());
  const HyperlinkId id = original.hyperlink->id();
  // Just an id held as a string is compared. For another kind of id the matching URI has to do.
  if (const auto* explicit_id = std::get_if<std::string_view>(&id)) {
    const HyperlinkId replayed_id = replayed.hyperlink->id();
    ASSERT_TRUE(std::holds_alternative<std::string_view>(replayed_id));
    EXPECT_EQ(std::get<std::string_view>(replayed_id), *explicit_id);
  }
}

TEST_P(TerminalRoundTrip, AFreshTerminalGetsThePaletteCellsAndPenBack) {
  // Both terminals need the same size: wrapping, and the number of rows that move into history,
  // depend on it.
  StreamTerminal original(80, 24);
  original.feed(GetParam().input);
  StreamTerminal replayed(80, 24);
  replayed.feed(formatted(*original.terminal));
  EXPECT_SCREEN_INTACT(replayed.screen());
  EXPECT_EQ(replayed.terminal->colors.palette, original.terminal->colors.palette);
  expectSameCells(replayed.screen(), original.screen());
  expectSamePen(replayed.screen().cursor, original.screen().cursor);
}

INSTANTIATE_TEST_SUITE_P(Corpus, TerminalRoundTrip, ::testing::ValuesIn(corpus), [](const auto& info) {
  std::string name;
  // Test names may hold only letters, digits and underscores, so "soft-wrapped rows" becomes
  // "soft_wrapped_rows". Case names must stay distinct after this change. The cast is needed
  // because isalnum is undefined for negative values.
  for (const char c : std::string_view(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

TEST(TerminalFormatter, AFreshTerminalStartsWithTheWholePaletteInOrder) {
  StreamTerminal fresh(80, 24);
  const std::string text = formatted(*fresh.terminal);
  std::string palette;
  for (std::size_t i = 0; i < 256; ++i) palette += paletteEntry(i, fresh.terminal->colors.palette[i]);
  // The output is cut where the expected palette ends: the front must match entry by entry, and
  // the rest must be exactly what an empty 24-row screen gives.
  EXPECT_EQ(text.substr(0, palette.size()), palette);
  EXPECT_EQ(text.substr(palette.size()).find("\x1b]4;"), std::string::npos) << "no 257th entry";
  EXPECT_EQ(text.substr(palette.size()), lineEnds(23) + "\x1b[0m") << "blank rows, then the reset style";
}

TEST(TerminalFormatter, PaletteEntriesAreLowerCaseHexWithLeadingZeros) {
  StreamTerminal terminal(80, 24);
  terminal.feed("\x1b]4;1;rgb:cd/00/00\x1b\\\x1b]4;255;rgb:0a/bc/0f\x1b\\");
  const std::string text = formatted(*terminal.terminal);
  // Including the start of entry 2 in the search also shows that the entries follow each other
  // with nothing between them.
  EXPECT_NE(text.find("\x1b]4;1;rgb:cd/00/00\x1b\\\x1b]4;2;"), std::string::npos);
  EXPECT_NE(text.find("\x1b]4;255;rgb:0a/bc/0f\x1b\\"), std::string::npos);
}

// Every escape sequence written is a palette colour, an SGR style or a
// hyperlink: no mode, margin, tab stop, cursor position or working directory.
std::vector<std::string> foreignSequences(std::string_view text) {
  std::vector<std::string> foreign;
  for (std::size_t at = text.find('\x1b'); at != std::string_view::npos; at = text.find('\x1b', at + 1)) {
    const std::string_view rest = text.substr(at);
    if (rest.starts_with("\x1b]4;") || rest.starts_with("\x1b]8;") || rest.starts_with("\x1b\\")) continue;
    if (rest.starts_with("\x1b[")) {
      // Skips ESC [ and the parameters to reach the final byte. "\x1b[1;31m" stops at 'm' and
      // passes; "\x1b[6;5H" stops at 'H' and is reported. A private mode such as "\x1b[?7l" stops
      // at '?', so it is reported as well.
      const std::size_t final = rest.find_first_not_of("0123456789;:", 2);
      if (final != std::string_view::npos && rest[final] == 'm') continue;
    }
    foreign.emplace_back(rest.substr(0, 12));
  }
  return foreign;
}

TEST(TerminalFormatter, NoModeMarginOrWorkingDirectoryIsWritten) {
  StreamTerminal terminal(80, 24);
  // Moves much of the terminal's other state off its defaults: scroll region, side margins,
  // wrapping, cursor visibility, key, paste and mouse modes, insert and line feed modes, tab stops
  // and cursor position. Any of it that leaked into the output would show up as a foreign
  // sequence.
  terminal.feed(
      "\x1b[5;10r\x1b[?69h\x1b[3;60s\x1b[?7l\x1b[?25l\x1b[?1h\x1b[?2004h\x1b[?1000h\x1b[?1006h\x1b[4h\x1b[20h"
      "\x1b]7;file://host/tmp/work\x1b\\\x1b[3g\x1bH\x1b[6;5Htext\x1b[1m");
  // The terminal alone does not take OSC 7 (the io handler does).
  ASSERT_TRUE(terminal.terminal->setPwd("file://host/tmp/work"));
  const std::string text = formatted(*terminal.terminal);
  EXPECT_EQ(foreignSequences(text), std::vector<std::string>{});
  // Looks for the path itself, so the directory would be found in whatever form it was written.
  EXPECT_EQ(text.find("/tmp/work"), std::string::npos);
  for (const Case& c : corpus) {
    StreamTerminal other(80, 24);
    other.feed(c.input);
    EXPECT_EQ(foreignSequences(formatted(*other.terminal)), std::vector<std::string>{}) << c.name;
  }
}

TEST(TerminalFormatter, EndsWithTheStyleThenTheOpenHyperlink) {
  StreamTerminal terminal(80, 24);
  terminal.feed("\x1b[1mx\x1b]8;id=7;http://h/\x1b\\y");
  const std::string text = formatted(*terminal.terminal);
  // The reset comes before the bold, so the replayed pen does not depend on the style the last
  // written cell left behind.
  EXPECT_TRUE(text.ends_with("\x1b[0m\x1b[1m\x1b]8;id=7;http://h/\x1b\\")) << text.substr(text.size() - 40);
}

TEST(TerminalFormatter, EachExtraIsWrittenOnlyWhenAsked) {
  StreamTerminal terminal(80, 24);
  terminal.feed("\x1b]4;3;rgb:01/02/03\x1b\\row\x1b[1m");
  TerminalFormatter f = TerminalFormatter::replayable(*terminal.terminal);
  // Clears the palette and the screen extras alike but leaves the options and blank_rows_at_end,
  // which is why the 23 line ends remain below while the bold pen is gone.
  f.extra = {};
  EXPECT_EQ(input::testing::formatted(f), "row" + lineEnds(23));
  f.extra.palette = true;
  const std::string text = input::testing::formatted(f);
  EXPECT_TRUE(text.starts_with(paletteEntry(0, terminal.terminal->colors.palette[0])));
  EXPECT_NE(text.find(paletteEntry(3, {1, 2, 3})), std::string::npos);
  EXPECT_TRUE(text.ends_with("\x1b\\row" + lineEnds(23)));
}

// A writer that fails at any write ends the call with its error, and what
// came before stays written.
TEST(TerminalFormatter, AFailingWriterEndsTheCallAtEveryStep) {
  StreamTerminal terminal(80, 24);
  terminal.feed("\x1b[1;31mred\x1b[0m\r\n\xE4\xB8\xAD \x1b]8;;http://x/\x1b\\open\x1b[4m");
  const std::string whole = formatted(*terminal.terminal);
  // Every room below the full length leaves at least one byte unwritten, so each pass must fail.
  // Between them the passes stop inside the palette, the rows, the closing style and the link.
  for (std::size_t room = 0; room < whole.size(); ++room) {
    input::testing::ShortWriter out(room);
    const Result<void> result = TerminalFormatter::replayable(*terminal.terminal).format(out);
    ASSERT_FALSE(result) << "room " << room;
    EXPECT_EQ(result.error(), Error::WriteFailed);
    ASSERT_TRUE(whole.starts_with(out.text)) << "room " << room;
  }
}

}  // namespace
}  // namespace nimbrel::terminal::formatter
