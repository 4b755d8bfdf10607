// The io stream and the terminal-only stream fed the same bytes, cut at the
// same random points, leave the same terminal: the io stream shares the
// dispatch and every operation but those it does its own way, and those
// change the terminal alike except in the rows listed here, which the inputs
// steer clear of:
// - LF, VT and FF only index on the io stream, also in linefeed mode (ANSI
//   mode 20), which the terminal-only stream honours with a carriage return:
//   the inputs never set mode 20.
// - DECSCUSR 0 takes the configured cursor style on the io stream and the
//   steady block on the terminal-only stream: the io handler is configured
//   with the steady block.
// - RIS sets the pointer shape to text on the io stream only: the pointer
//   shape is not compared.
// - Mode 12 (cursor blinking) stays as configured on the io stream, which is
//   configured with a blink: the mode's current bit is not compared.
// - Mode 40's resize and the io side's messages need a surface, which the
//   io handler is not given here.
// Replies and surface messages leave the terminal as it was; the mailboxes
// are drained after every cut, which sends too few messages to fill them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "terminal/TestLibvtermCorpus.h"
#include "termio/TestIoStream.h"

namespace nimbrel::termio {
namespace {

#ifdef NIMBREL_SANITIZE
constexpr int random_inputs = 40;
#else
constexpr int random_inputs = 150;
#endif

// The longest cut: its bytes hold fewer queries and bells than a mailbox holds.
constexpr std::size_t max_cut = 32;

struct Streams {
  Streams(std::uint16_t cols, std::uint16_t rows) : io(cols, rows), only(cols, rows) {
    io.handler().default_cursor_style = terminal::CursorShape::block;
    io.handler().default_cursor_blink = false;
  }

  void feed(std::string_view bytes) {
    io.feed(bytes);
    only.feed(bytes);
    io.ioMessages();
    io.surfaceMessages();
  }

  IoStreamTerminal io;
  terminal::StreamTerminal only;
};

// A terminal's state as the two streams may differ in it: without the
// current cursor_blinking bit.
std::string comparable(const terminal::Terminal& terminal) {
  std::string state = stateOf(terminal);
  constexpr std::string_view blinking = " cursor_blinking";
  for (std::size_t at = state.find(blinking); at != std::string::npos; at = state.find(blinking, at)) {
    const std::size_t end = at + blinking.size();
    if (end == state.size() || state[end] == ' ' || state[end] == '\n') {
      state.erase(at, blinking.size());
    } else {
      at = end;
    }
  }
  return state;
}

enum class Compare : std::uint8_t { each_cut, at_end };

// Feeds `input` to both streams in cuts of random length, comparing the two
// terminals after each cut or at the end. Where they first differ, or none.
std::optional<std::size_t> firstDifference(Streams& streams, std::string_view input, std::mt19937& rng,
                                           Compare compare) {
  const auto differ = [&] { return comparable(*streams.io.terminal) != comparable(*streams.only.terminal); };
  for (std::size_t at = 0; at < input.size();) {
    const std::size_t cut = std::uniform_int_distribution<std::size_t>(1, max_cut)(rng);
    streams.feed(input.substr(at, cut));
    at += cut;
    if (compare == Compare::each_cut && differ()) return std::min(at, input.size());
  }
  if (differ()) return input.size();
  return std::nullopt;
}

TEST(IoStreamEquivalence, TheLibvtermCorpusLeavesTheSameTerminal) {
  std::mt19937 rng(7);
  for (const auto& [cols, rows] : {std::pair<std::uint16_t, std::uint16_t>{80, 24}, {1000, 60}}) {
    for (const terminal::LibvtermCase& c : terminal::libvterm_corpus) {
      SCOPED_TRACE(fmt::format("{}x{}: {}", cols, rows, c.name));
      Streams streams(cols, rows);
      const std::optional<std::size_t> differs = firstDifference(streams, c.bytes, rng, Compare::at_end);
      EXPECT_FALSE(differs) << "after byte " << *differs << "\n"
                            << comparable(*streams.io.terminal) << "\n----\n" << comparable(*streams.only.terminal);
    }
  }
}

// -- Random input -------------------------------------------------------------

std::uint32_t pick(std::mt19937& rng, std::uint32_t below) {
  return std::uniform_int_distribution<std::uint32_t>(0, below - 1)(rng);
}

template <class T, std::size_t N>
const T& oneOf(std::mt19937& rng, const std::array<T, N>& items) {
  return items[pick(rng, N)];
}

constexpr std::array<std::string_view, 9> texts{"a", "Z", "7", " ", "é", "中", "e\u0301", "\U0001F600", "\x7f"};
constexpr std::array<char, 45> csi_finals{'@', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'P',
                                          'S', 'T', 'W', 'X', 'Z', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'j', 'k',
                                          'l', 'm', 'n', 'p', 'q', 'r', 's', 't', 'u', '}', '`', 'y', 'i', 'x', 'z'};
constexpr std::array<std::string_view, 10> csi_intermediates{"", "", "", "?", ">", "=", " ", "$", "\"", "?$"};
constexpr std::array<char, 31> esc_finals{'0', 'A', 'B', '7', '8', '=', '>', 'D', 'E', 'H', 'M', 'N', 'O', 'V', 'W',
                                          'Z', '\\', 'c', 'n', 'o', '|', '}', '~', 'Q', '@', '1', 'F', 'z', 'P', '6',
                                          '9'};
constexpr std::array<std::string_view, 7> esc_intermediates{"", "", "", "(", ")", "#", "-"};
// Modes with effects to change, and numbers that name none; ANSI mode 20 is
// left out (see above).
constexpr std::array<std::uint16_t, 14> mode_numbers{1, 4, 6, 7, 12, 25, 45, 47, 69, 1047, 1048, 1049, 2004, 9999};
constexpr std::array<std::string_view, 5> oscs{"\x1b]0;title\x07", "\x1b]2;\xc3\x28\x1b\\", "\x1b]22;pointer\x1b\\",
                                               "\x1b]8;;http://x\x1b\\", "\x1b]4;1;rgb:ff/00/00\x07"};

std::string csiParameter(std::mt19937& rng, char final, std::string_view intermediates) {
  if ((final == 'h' || final == 'l' || final == 'r' || final == 's' || final == 'p') && !intermediates.empty()) {
    return std::to_string(oneOf(rng, mode_numbers));
  }
  if (final == 'h' || final == 'l') {
    const std::uint16_t number = oneOf(rng, mode_numbers);
    return std::to_string(number == 20 ? 4 : number);
  }
  switch (pick(rng, 4)) {
    case 0:
      return "";
    case 1:
      return std::to_string(pick(rng, 4));
    case 2:
      return std::to_string(pick(rng, 30));
    default:
      return std::to_string(pick(rng, 70000));
  }
}

std::string randomCsi(std::mt19937& rng) {
  const char final = oneOf(rng, csi_finals);
  const std::string_view intermediates = oneOf(rng, csi_intermediates);
  std::string params;
  const std::uint32_t count = pick(rng, 4);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (i > 0) params += ';';
    params += csiParameter(rng, final, intermediates);
  }
  // A leading "?" or ">" goes before the parameters, the others after them.
  if (!intermediates.empty() && (intermediates[0] == '?' || intermediates[0] == '>' || intermediates[0] == '=')) {
    return fmt::format("\x1b[{}{}{}{}", intermediates.substr(0, 1), params, intermediates.substr(1), final);
  }
  return fmt::format("\x1b[{}{}{}", params, intermediates, final);
}

// One piece of input: text, a control, a sequence, or raw bytes.
std::string randomPiece(std::mt19937& rng) {
  switch (pick(rng, 10)) {
    case 0:
    case 1: {
      std::string text;
      const std::string_view item = oneOf(rng, texts);
      for (std::uint32_t n = 1 + pick(rng, 25); n > 0; --n) text += item;
      return text;
    }
    case 2:
      return std::string(1, char(pick(rng, 0x20)));
    case 3:
    case 4:
    case 5:
      return randomCsi(rng);
    case 6:
      return fmt::format("\x1b{}{}", oneOf(rng, esc_intermediates), oneOf(rng, esc_finals));
    case 7:
      return std::string("\x1b") + char(0x80 + pick(rng, 0x20));
    case 8:
      return std::string(oneOf(rng, oscs));
    default: {
      std::string bytes;
      for (std::uint32_t n = 1 + pick(rng, 8); n > 0; --n) bytes += char(pick(rng, 256));
      return bytes;
    }
  }
}

TEST(IoStreamEquivalence, RandomBytesCutAtRandomPointsLeaveTheSameTerminal) {
  for (int seed = 0; seed < random_inputs; ++seed) {
    std::mt19937 rng(seed);
    std::string input;
    for (std::uint32_t n = 20 + pick(rng, 60); n > 0; --n) input += randomPiece(rng);
    Streams streams(12, 6);
    const std::optional<std::size_t> differs = firstDifference(streams, input, rng, Compare::each_cut);
    ASSERT_FALSE(differs) << "seed " << seed << ", after byte " << *differs << " of "
                          << escaped(std::string_view(input).substr(0, *differs)) << "\n"
                          << comparable(*streams.io.terminal) << "\n----\n" << comparable(*streams.only.terminal);
  }
}

}  // namespace
}  // namespace nimbrel::termio
