#pragma once

// The workloads of the stream benchmarks: output as programs write it, 4 MiB
// each, for an 80x24 terminal. The same name gives the same bytes in every
// benchmark that feeds it.

#include <random>
#include <string>

#include <fmt/core.h>

#include "MixedOutput.h"
#include "base/Utf8.h"

namespace nimbrel::bench::workloads {

constexpr std::size_t workload_size = 4 << 20;
constexpr int cols = 80;
constexpr int rows = 24;

inline void appendUtf8(std::string& out, char32_t c) { out += nimbrel::unicode::encodeUtf8(c).view(); }

inline char randomLetter(std::mt19937& random) { return char('a' + random() % 26); }

inline std::string asciiLines() {
  std::mt19937 random(1);
  std::string out;
  while (out.size() < workload_size) {
    for (unsigned n = random() % 120; n > 0; --n) out += random() % 7 == 0 ? ' ' : randomLetter(random);
    out += "\r\n";
  }
  return out;
}

inline std::string sgr256() {
  std::mt19937 random(2);
  std::string out;
  while (out.size() < workload_size) {
    out += fmt::format("\x1b[38;5;{};48;5;{}m{}", random() % 256, random() % 256, randomLetter(random));
  }
  return out;
}

// The same form with sixteen colour pairs: pages hold few styles, so this
// measures taking SGR apart and applying it rather than registering styles.
inline std::string sgrRepeatedStyles() {
  std::mt19937 random(2);
  std::string out;
  while (out.size() < workload_size) {
    out += fmt::format("\x1b[38;5;{};48;5;{}m{}", 100 + random() % 4, 100 + random() % 4, randomLetter(random));
  }
  return out;
}

inline std::string sgrTruecolor() {
  std::mt19937 random(3);
  std::string out;
  while (out.size() < workload_size) {
    out += fmt::format("\x1b[38;2;{};{};{}m{}", random() % 256, random() % 256, random() % 256, randomLetter(random));
  }
  return out;
}

// CJK ideographs, emoji (some with skin tones or as ZWJ sequences) and
// Latin letters with combining marks.
inline std::string cjkEmojiCombining() {
  std::mt19937 random(4);
  std::string out;
  while (out.size() < workload_size) {
    switch (random() % 4) {
      case 0:
      case 1:
        appendUtf8(out, char32_t(0x4E00 + random() % 0x5000));
        break;
      case 2:
        appendUtf8(out, char32_t(0x1F600 + random() % 0x40));
        if (random() % 3 == 0) appendUtf8(out, char32_t(0x1F3FB + random() % 5));
        if (random() % 5 == 0) out += "\u200D\U0001F4BB";
        break;
      case 3:
        out += randomLetter(random);
        appendUtf8(out, char32_t(0x0300 + random() % 0x30));
        break;
    }
    if (random() % 60 == 0) out += "\r\n";
  }
  return out;
}

// Whole screens drawn again line by line with absolute cursor addressing.
inline std::string fullScreenRedraws() {
  std::mt19937 random(5);
  std::string out;
  while (out.size() < workload_size) {
    out += "\x1b[H";
    for (int row = 1; row <= rows; ++row) {
      out += fmt::format("\x1b[{};1H\x1b[{}m", row, 30 + random() % 8);
      for (int col = 0; col < cols; ++col) out += randomLetter(random);
    }
  }
  return out;
}

// Lines written into the middle of the screen, scrolling a region.
inline std::string scrollRegion() {
  std::mt19937 random(6);
  std::string out = "\x1b[5;20r\x1b[20;1H";
  while (out.size() < workload_size) {
    for (unsigned n = random() % 80; n > 0; --n) out += randomLetter(random);
    out += "\r\n";
  }
  return out;
}

inline std::string randomBytes() {
  std::mt19937 random(7);
  std::string out(workload_size, '\0');
  for (char& byte : out) byte = char(random());
  return out;
}

inline std::string mixedOutput() { return bench::mixedOutput(workload_size); }

struct Workload {
  const char* name;
  std::string (*make)();
  // Warnings go to standard error, pointed at /dev/null; otherwise they are
  // formatted for no destination.
  bool logged = false;
};

inline constexpr Workload all[] = {
    {"AsciiLines", asciiLines},
    {"Sgr256Colour", sgr256},
    {"SgrTruecolour", sgrTruecolor},
    {"SgrRepeatedStyles", sgrRepeatedStyles},
    {"CjkEmojiCombining", cjkEmojiCombining},
    {"FullScreenRedraws", fullScreenRedraws},
    {"ScrollRegion", scrollRegion},
    {"RandomBytes", randomBytes},
    {"MixedOutput", mixedOutput},
    {"RandomBytesLoggedToDevNull", randomBytes, true},
};

}  // namespace nimbrel::bench::workloads
