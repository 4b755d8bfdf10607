// A screen written as VT with the cursor's extras and fed to a fresh terminal
// through the terminal-only stream gives back the same cells and cursor.
//
// Intended differences, not compared:
// - Row wrap flags and pending wrap: the cursor's position is restored with
//   CUP, which clears pending wrap; rows come back wrapped only where the
//   content wraps again, which unwrapped output makes happen.
// - Hyperlinks of cells: VT output writes no OSC 8 around text, only the
//   cursor's open link in the extras.
// - Empty cells between text are written as spaces, so on replay they hold a
//   space: an empty unstyled cell and an unstyled space show the same.
// - A cell holding only a background colour is written as a space in that
//   background, and comes back as one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/TestWriters.h"
#include "terminal/TestStream.h"
#include "terminal/formatter/ScreenFormatter.h"

namespace nimbrel::terminal::formatter {
namespace {

std::string formatAsVt(const Screen& screen) {
  const auto corner = [&](std::uint16_t x, std::uint32_t y) { return *screen.pages.pin({point::Tag::active, x, y}); };
  ScreenFormatter f;
  f.screen = &screen;
  f.opts.emit = Format::vt;
  f.opts.unwrap = true;
  f.content.selection =
      Selection::untracked(corner(0, 0), corner(std::uint16_t(screen.cols() - 1), screen.rows() - 1u), false);
  f.extra = {.cursor = true, .style = true, .protection = true, .charsets = true};
  input::testing::StringWriter out;
  EXPECT_TRUE(f.format(out));
  return out.text;
}

struct Case {
  const char* name;
  std::string input;
};

const Case corpus[] = {
    {"plain lines", "hello\r\nworld\r\n\r\n  indented"},
    {"styles", "\x1b[1mbold\x1b[0m \x1b[3;4mitalic under\x1b[0m \x1b[38;5;196mred\x1b[48;2;1;2;3m on rgb\x1b[0m "
               "\x1b[4:3m\x1b[58;5;4mcurly\x1b[0m \x1b[7;9;2minverse\x1b[22;27mstruck"},
    {"style runs across row ends", "\x1b[32mgreen\r\nstill green\x1b[0m back"},
    {"wide characters", "\xE4\xB8\xAD\xE6\x96\x87 x\xF0\x9F\x98\x80y"},
    {"graphemes", "e\xCC\x81 \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD \xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9 a\xCC\x81\xCC\x82"},
    {"gaps between text", "a\x1b[5Cb\x1b[3;10Hc"},
    {"erased with a background", "x\x1b[44m\x1b[K\x1b[0m\r\n\x1b[41mab\x1b[0m c"},
    {"cursor style left open", "text\x1b[1;35m"},
    {"cursor in the middle", "abc\r\ndef\x1b[1;2H"},
    {"protected cursor", "x\x1b[1\"q"},
    {"special graphics designated", "\x1b(0lqk\x1b(B"},
    {"G1 invoked", "\x1b)0\x0eq"},
    {"scroll region", "1\r\n2\r\n3\r\n4\r\n5\x1b[2;4r\x1b[4H\n\nin region\x1b[r"},
    {"scroll up and down", "top\x1b[3;5r\x1b[3Hrow3\x1b[T\x1b[S\x1b[2Sdone\x1b[r\x1b[H"},
};

std::string longLines(std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += char('a' + i % 26);
  return text + "\r\n\x1b[1m" + text + "\x1b[0m";
}

std::string wideWrap(std::uint16_t cols) {
  return std::string(cols - 1u, '-') + "\xE4\xB8\xAD" + "after";
}

// Every line of the terminal filled, so a last cell of a row and the last row are written.
std::string fullScreen(std::uint16_t cols, std::uint16_t rows) {
  std::string text;
  for (std::uint16_t y = 0; y < rows; ++y) text += std::string(cols, char('A' + y % 26));
  return text;
}

// More lines than rows: the active area starts where history ends, inside a page.
std::string pastTheBottom(std::uint16_t rows) {
  std::string text;
  for (int line = 0; line < rows + 30; ++line) text += "\x1b[3" + std::to_string(line % 8) + "mline " + std::to_string(line) + "\r\n";
  return text;
}

class VtRoundTrip : public ::testing::TestWithParam<std::pair<std::uint16_t, std::uint16_t>> {
 protected:
  void expectRoundTrip(const std::string& name, const std::string& input) {
    const auto [cols, rows] = GetParam();
    SCOPED_TRACE(name);
    StreamTerminal original(cols, rows);
    original.feed(input);
    const std::string vt = formatAsVt(original.screen());
    StreamTerminal replayed(cols, rows);
    replayed.feed(vt);
    EXPECT_SCREEN_INTACT(replayed.screen());
    const Screen& a = original.screen();
    const Screen& b = replayed.screen();
    for (std::uint32_t y = 0; y < rows; ++y) {
      for (std::uint16_t x = 0; x < cols; ++x) {
        ASSERT_EQ(shownByVt(b, x, y), shownByVt(a, x, y)) << "cell " << x << "," << y;
      }
    }
    EXPECT_EQ(b.cursor.x, a.cursor.x);
    EXPECT_EQ(b.cursor.y, a.cursor.y);
    EXPECT_EQ(b.cursor.style, a.cursor.style);
    EXPECT_EQ(b.cursor.protected_, a.cursor.protected_);
    EXPECT_EQ(b.cursor.charset, a.cursor.charset);
  }
};

TEST_P(VtRoundTrip, Corpus) {
  for (const Case& c : corpus) expectRoundTrip(c.name, c.input);
}

TEST_P(VtRoundTrip, LongAndFullRows) {
  const auto [cols, rows] = GetParam();
  expectRoundTrip("wrapped rows", longLines(cols * 2u + 3));
  expectRoundTrip("a wide character wrapped early", wideWrap(cols));
  expectRoundTrip("every cell filled", fullScreen(cols, rows));
  expectRoundTrip("scrolled into history", pastTheBottom(rows));
}

// The blanks owed before a cell must not take the style of the cell before
// them (they once came out as "b   " in bold).
TEST_P(VtRoundTrip, GapsAfterStyledTextStayUnstyled) {
  expectRoundTrip("gaps after styled text", "a\x1b[1mb\x1b[0m\x1b[3Cc \x1b[4md\x1b[0m\x1b[2;5He");
}

// 1000 columns make pages of 47 rows, so the 60-row active area spans two.
INSTANTIATE_TEST_SUITE_P(Sizes, VtRoundTrip,
                         ::testing::Values(std::pair<std::uint16_t, std::uint16_t>{80, 24},
                                           std::pair<std::uint16_t, std::uint16_t>{1000, 60}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace nimbrel::terminal::formatter
