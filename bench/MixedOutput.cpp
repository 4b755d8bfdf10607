/*
 * Builds terminal output by appending randomly chosen pieces until the wanted size is reached. One
 * random generator, seeded once, drives both the choice of piece and its contents. Each piece is
 * written whole, so no escape sequence is cut off at the end and the result usually runs past the
 * size asked for.
 */
#include "MixedOutput.h"

#include <random>

#include <fmt/format.h>

#include "base/Utf8.h"

namespace nimbrel::bench {

namespace {

constexpr unsigned cols = 80;
constexpr unsigned rows = 24;

// Every draw advances random_, so adding, removing or reordering one changes all the output after
// it for the same seed.
class Generator {
 public:
  explicit Generator(std::uint32_t seed) : random_(seed) {}

  void piece(std::string& out) {
    // The cases are weights out of ten: three for plain lines, two each for 256 colours and
    // redraws, one each for true colour, CJK and scrolling.
    switch (below(10)) {
      case 0:
      case 1:
      case 2:
        return plainLines(out);
      case 3:
      case 4:
        return colouredLines(out, false);
      case 5:
        return colouredLines(out, true);
      case 6:
        return cjkLines(out);
      case 7:
      case 8:
        return redraw(out);
      case 9:
        return scrollRegion(out);
    }
  }

 private:
  unsigned below(unsigned n) { return unsigned(random_() % n); }

  void word(std::string& out) {
    for (unsigned n = 1 + below(10); n > 0; --n) out += char('a' + below(26));
  }

  // Words and spaces, about `width` columns.
  void text(std::string& out, unsigned width) {
    // The last word may overshoot by up to 10 columns; a width of 0 adds nothing.
    for (std::size_t start = out.size(); out.size() - start < width;) {
      word(out);
      out += ' ';
    }
  }

  void plainLines(std::string& out) {
    for (unsigned n = 1 + below(20); n > 0; --n) {
      // Widths run from 0 to 119, so some lines are empty and some wrap at column 80.
      text(out, below(cols + 40));
      out += "\r\n";
    }
  }

  // A colour per word, as compilers, ls and test runners write them.
  void colouredLines(std::string& out, bool truecolour) {
    for (unsigned n = 1 + below(10); n > 0; --n) {
      for (unsigned words = below(12); words > 0; --words) {
        if (truecolour) {
          out += fmt::format("\x1b[38;2;{};{};{}m", below(256), below(256), below(256));
        } else {
          // The first parameter is 0 or 1, a reset or bold, ahead of the colour.
          out += fmt::format("\x1b[{};38;5;{}m", below(2), below(256));
        }
        word(out);
        out += "\x1b[0m ";
      }
      out += "\r\n";
    }
  }

  void cjkLines(std::string& out) {
    for (unsigned n = 1 + below(6); n > 0; --n) {
      for (unsigned c = below(36); c > 0; --c) {
        if (below(4) == 0) {
          word(out);
          out += ' ';
        } else {
          // Gives U+4E00 to U+9DFF, all CJK ideographs of three bytes in UTF-8 and two columns on
          // screen.
          out += unicode::encodeUtf8(char32_t(0x4E00 + below(0x5000))).view();
        }
      }
      out += "\r\n";
    }
  }

  // A screen drawn again at absolute positions, as a full-screen program does.
  void redraw(std::string& out) {
    out += "\x1b[H\x1b[2J";
    for (unsigned row = 1; row <= rows; ++row) {
      // Colours 232 to 255 are the grey ramp of the 256-colour palette.
      out += fmt::format("\x1b[{};{}H\x1b[48;5;{}m", row, 1 + below(8), 232 + below(24));
      text(out, cols / 2 + below(cols / 2 - 8));
      out += "\x1b[0m\x1b[K";
    }
  }

  // Lines scrolling inside a region, the rows outside it kept.
  void scrollRegion(std::string& out) {
    const unsigned top = 2 + below(6);
    // The top is 2 to 7 and the bottom 18 to 23, so the region is never empty and rows 1 and 24
    // stay outside it.
    const unsigned bottom = rows - 1 - below(6);
    out += fmt::format("\x1b[{};{}r\x1b[{};1H", top, bottom, bottom);
    for (unsigned n = 5 + below(30); n > 0; --n) {
      // At most 69 wide plus the overshoot makes 79 columns, so no line wraps and each newline at
      // the bottom scrolls the region by one.
      text(out, below(cols - 10));
      out += "\r\n";
    }
    // Lifts the margins, or later pieces would scroll inside them. The 24 is the last row and has
    // to match `rows`.
    out += "\x1b[r\x1b[24;1H";
  }

  std::mt19937 random_;
};

}  // namespace

std::string mixedOutput(std::size_t size, std::uint32_t seed) {
  Generator generator(seed);
  std::string out;
  out.reserve(size + 4096);
  while (out.size() < size) generator.piece(out);
  return out;
}

}  // namespace nimbrel::bench
