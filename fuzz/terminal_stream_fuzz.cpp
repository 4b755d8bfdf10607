// Feeds arbitrary bytes, cut into random slices, through the terminal-only
// stream into a small terminal. After every slice the cursor must sit where
// its cached pointers say; once the input is through, every screen passes
// the full integrity check.
//
// Between slices the terminal is now and then resized, with reflow
// (wraparound) on or off, to a size from 1 to twice its own and a little
// more, within 1100 columns and 60 rows. A 1000-column terminal reaches every
// width at once; a small one grows over a few resizes, so that its slices
// stay cheap until it does.
//
// Input: byte 0 picks the size, byte 1 seeds the slice lengths, the resizes
// and whether every callback answers, the rest is the stream.

#include <algorithm>
#include <cstdint>
#include <random>
#include <string_view>
#include <utility>

#include "DiscardLog.h"
#include "FuzzTerminal.h"
#include "terminal/TerminalStream.h"

namespace {

// A new width or height for a side of `length`: from 1 to twice it plus
// `slack`, at most `most`.
std::uint16_t resizedLength(std::minstd_rand& random, std::uint16_t length, int slack, int most) {
  return std::uint16_t(std::uniform_int_distribution<int>(1, std::min(most, 2 * length + slack))(random));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nimbrel::fuzzing::discardLogLines();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nimbrel::terminal;
  using namespace nimbrel::fuzzing;
  if (size < 2) return 0;
  auto terminal = Terminal::init(terminalAllocator(), terminalOptions(data[0]));
  if (!terminal) return 0;
  StreamHandler handler(*terminal);
  if (data[1] & 0x80) answerEverything(handler);
  TerminalStream<StreamHandler> stream(std::move(handler));
  std::minstd_rand random(data[1]);
  const std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);
  for (std::size_t at = 0; at < input.size();) {
    const std::size_t length = std::uniform_int_distribution<std::size_t>(1, 64)(random);
    stream.nextSlice(input.substr(at, length));
    at += length;
    if (std::uniform_int_distribution<int>(0, 7)(random) == 0) {
      const std::uint16_t cols = resizedLength(random, terminal->cols, 16, 1100);
      const std::uint16_t rows = resizedLength(random, terminal->rows, 8, 60);
      terminal->modes.set(Mode::wraparound, std::uniform_int_distribution<int>(0, 1)(random) == 1);
      // Out of memory is a valid outcome; the checks below hold either way.
      (void)terminal->resize(cols, rows);
      requireIntact(*terminal);
    }
    requireCursorInPlace(terminal->screen());
  }
  requireIntact(*terminal);
  return 0;
}
