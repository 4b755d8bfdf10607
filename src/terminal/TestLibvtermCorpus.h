#pragma once

// The byte strings our terminal and libvterm are fed alike
// (StreamLibvterm_test.cpp), kept to inputs both define the same way; other
// streams are compared with the terminal-only stream over them too.

#include <array>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace nimbrel::terminal {

// Numbered lines of text enough to fill and scroll either screen size.
inline std::string libvtermFiller() {
  std::string text;
  for (int line = 0; line < 70; ++line) text += fmt::format("line {:02} {}\r\n", line, std::string(40 + line, 'x'));
  return text;
}

struct LibvtermCase {
  std::string_view name;
  std::string bytes;
};

inline const std::array libvterm_corpus{
    LibvtermCase{"plain text, newlines and a wrapping line",
                 "hello\r\nworld\r\n" + std::string(1100, 'a') + "\r\n\tafter a tab\x08\x08!"},
    LibvtermCase{"SGR attributes and colours",
                 "\x1b[1;3;4mbold italic underlined\x1b[0m \x1b[5;7;9mblink reverse strike\x1b[22;23;24;25;27;29m plain "
                 "\x1b[4:2mdouble\x1b[4:3mcurly\x1b[24m \x1b[31;44mred on blue\x1b[96;103m bright "
                 "\x1b[38;5;200;48;5;17m256\x1b[38;2;1;2;3;48;2;250;128;0m truecolour\x1b[39;49m defaults\x1b[m"},
    LibvtermCase{"cursor addressing",
                 "\x1b[5;10Hx\x1b[2Ay\x1b[3Cz\x1b[Dw\x1b[HA\x1b[3Bb\x1b[12;40f\x1b[Kc\x1b[9999;9999Hq"},
    LibvtermCase{"erases, plain and in a coloured pen",
                 libvtermFiller() + "\x1b[3;5H\x1b[K\x1b[5;10H\x1b[1K\x1b[7;7H\x1b[4X\x1b[20;3H\x1b[J\x1b[41m\x1b[2;2H\x1b[2K"
                                    "\x1b[9;9H\x1b[5X\x1b[1;4H\x1b[1J\x1b[m"},
    LibvtermCase{"erase the whole display", libvtermFiller() + "\x1b[2J\x1b[5;5Hafter"},
    LibvtermCase{"scroll region: index, reverse index, SU and SD",
                 libvtermFiller() + "\x1b[3;10r\x1b[10;1H\n\n\nabc\x1b[3;1H\x1bM\x1bMdef\x1b[2S\x1b[T\x1b[r\x1b[12;1H\x1b" "Dend"},
    LibvtermCase{"line editing: ICH, DCH, insert mode, IL and DL in column one",
                 libvtermFiller() + "\x1b[1;3H\x1b[2P\x1b[2@XY\x1b[4hINS\x1b[4l\x1b[2;1H\x1b[2L\x1b[5;1H\x1b[3M\x1b[6;1Hz"},
    LibvtermCase{"wide characters, wrapping whole at the row's end",
                 "中文字符\r\n\x1b[1;9999H中\x1b[3;1Hx中y\x1b[5;9998H文"},
    LibvtermCase{"combining marks and emoji", "e\u0301 a\u0300\u0323 \U0001F600 \U0001F44D\r\n"},
};

}  // namespace nimbrel::terminal
