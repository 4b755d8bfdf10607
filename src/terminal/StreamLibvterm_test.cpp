// The same bytes fed to our terminal through the terminal-only stream and to
// libvterm; afterwards the cells, attributes and cursor of both must agree.
// Runs at 80x24 and at 1000x60, where the active area spans pages.
//
// The corpus keeps to inputs both terminals define the same way. The
// divergences listed in LibvtermDifferential_test.cpp hold here too; the
// corpus steers clear of them rather than relaxing the comparison:
// - IL and DL put the cursor on the left margin, CUU/CUD/CUF stop at the
//   margins, DECALN homes the cursor, as xterm; libvterm differs, so these
//   run only where both cursors land in the same place.
// - ICH and DCH in a coloured pen colour the freed cells (libvterm leaves
//   them plain); edits of a row holding a wide character blank both halves
//   (libvterm keeps one): neither occurs below.
// - Left and right margins are left out: libvterm prints past them.
// Two differences of representation are compared as equal, as there: a
// blank cell shows only its background, and after a wide character in the
// last columns with the wrap pending libvterm's cursor is on its left half.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include <fmt/format.h>

#include "terminal/TestLibvterm.h"
#include "terminal/TestStream.h"

namespace nimbrel::terminal {
namespace {

// Numbered lines of text enough to fill and scroll either screen size.
std::string filler() {
  std::string text;
  for (int line = 0; line < 70; ++line) text += fmt::format("line {:02} {}\r\n", line, std::string(40 + line, 'x'));
  return text;
}

struct Case {
  std::string_view name;
  std::string bytes;
};

const std::array cases{
    Case{"plain text, newlines and a wrapping line",
         "hello\r\nworld\r\n" + std::string(1100, 'a') + "\r\n\tafter a tab\x08\x08!"},
    Case{"SGR attributes and colours",
         "\x1b[1;3;4mbold italic underlined\x1b[0m \x1b[5;7;9mblink reverse strike\x1b[22;23;24;25;27;29m plain "
         "\x1b[4:2mdouble\x1b[4:3mcurly\x1b[24m \x1b[31;44mred on blue\x1b[96;103m bright "
         "\x1b[38;5;200;48;5;17m256\x1b[38;2;1;2;3;48;2;250;128;0m truecolour\x1b[39;49m defaults\x1b[m"},
    Case{"cursor addressing",
         "\x1b[5;10Hx\x1b[2Ay\x1b[3Cz\x1b[Dw\x1b[HA\x1b[3Bb\x1b[12;40f\x1b[Kc\x1b[9999;9999Hq"},
    Case{"erases, plain and in a coloured pen",
         filler() + "\x1b[3;5H\x1b[K\x1b[5;10H\x1b[1K\x1b[7;7H\x1b[4X\x1b[20;3H\x1b[J\x1b[41m\x1b[2;2H\x1b[2K"
                    "\x1b[9;9H\x1b[5X\x1b[1;4H\x1b[1J\x1b[m"},
    Case{"erase the whole display", filler() + "\x1b[2J\x1b[5;5Hafter"},
    Case{"scroll region: index, reverse index, SU and SD",
         filler() + "\x1b[3;10r\x1b[10;1H\n\n\nabc\x1b[3;1H\x1bM\x1bMdef\x1b[2S\x1b[T\x1b[r\x1b[12;1H\x1b" "Dend"},
    Case{"line editing: ICH, DCH, insert mode, IL and DL in column one",
         filler() + "\x1b[1;3H\x1b[2P\x1b[2@XY\x1b[4hINS\x1b[4l\x1b[2;1H\x1b[2L\x1b[5;1H\x1b[3M\x1b[6;1Hz"},
    Case{"wide characters, wrapping whole at the row's end",
         "中文字符\r\n\x1b[1;9999H中\x1b[3;1Hx中y\x1b[5;9998H文"},
    Case{"combining marks and emoji", "e\u0301 a\u0300\u0323 \U0001F600 \U0001F44D\r\n"},
};

struct Size {
  std::uint16_t cols;
  std::uint16_t rows;
};
constexpr std::array sizes{Size{80, 24}, Size{1000, 60}};

TEST(StreamLibvterm, CorpusGivesTheSameScreens) {
  for (const Size size : sizes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(fmt::format("{}x{}: {}", size.cols, size.rows, c.name));
      StreamTerminal ours(size.cols, size.rows);
      Libvterm theirs(size.cols, size.rows);
      ours.feed(c.bytes);
      theirs.write(c.bytes);
      EXPECT_EQ(screenDifference(ours.screen(), theirs), "");
    }
  }
}

}  // namespace
}  // namespace nimbrel::terminal
