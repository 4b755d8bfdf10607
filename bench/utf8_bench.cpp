// Bulk UTF-8 decoding of terminal output in the feed's 4096-byte chunks, for
// every instruction set this processor has, over text of each kind.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "terminal/simd/Utf8Decode.h"

namespace {

using nimbrel::terminal::simd::Isa;

// Measures the bulk UTF-8 decoder on six texts of about 1 MiB, once for each instruction set. The
// texts are built during static initialization, and the registration below them then makes one
// benchmark per pair of text and instruction set. Each benchmark walks its text in slices of at
// most this size and reports bytes per second.
constexpr std::size_t chunk_size = 4096;

// Shifts bind tighter than the masks and ors here. For example, 0x4E00 gives 0xE4 0xB8 0x80.
// Surrogates are not rejected, so callers must pass ranges without them.
std::string encode(char32_t c) {
  if (c < 0x80) return {char(c)};
  if (c < 0x800) return {char(0xC0 | c >> 6), char(0x80 | (c & 0x3F))};
  if (c < 0x10000) return {char(0xE0 | c >> 12), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))};
  return {char(0xF0 | c >> 18), char(0x80 | (c >> 12 & 0x3F)), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))};
}

// 1 MiB of text: ASCII lines with this share (in percent) of characters drawn
// from [first, last].
std::string corpus(unsigned percent, char32_t first, char32_t last) {
  // A fixed seed keeps the text the same from run to run.
  std::mt19937 random(1);
  std::string out;
  while (out.size() < (1u << 20)) {
    if (random() % 80 == 0) {
      out += '\n';
    } else if (random() % 100 < percent) {
      out += encode(first + random() % (last - first + 1));
    } else {
      // Yields 0x20 to 0x7E, so no ESC gets into the text to end a decode early.
      out += char(0x20 + random() % 0x5F);
    }
  }
  return out;
}

std::string broken() {
  std::string out = corpus(30, 0x4E00, 0x9FFF);
  std::mt19937 random(2);
  // Overwrites one byte every 1 to 64 with a value from 0x80 to 0xFF, which hits ASCII and the
  // middle of characters alike.
  for (std::size_t i = 0; i < out.size(); i += 1 + random() % 64) out[i] = char(0x80 + random() % 0x80);
  return out;
}

void decode(benchmark::State& state, Isa isa, const std::string& text) {
  if (!nimbrel::terminal::simd::supported(isa)) {
    state.SkipWithError("instruction set not supported here");
    return;
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  // One slot per input byte is enough for valid text, as a code point takes at least one byte.
  std::vector<char32_t> output(chunk_size);
  for (auto _ : state) {
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t length = std::min(chunk_size, text.size() - at);
      const auto decoded = nimbrel::terminal::simd::decodeUtf8UntilEsc(isa, {bytes + at, length}, output);
      benchmark::DoNotOptimize(output.data());
      // The next slice starts where the decoder stopped: with 4094 of 4096 bytes consumed, the
      // last two are read again. If nothing was consumed the whole slice is skipped, or the loop
      // would never end.
      at += decoded.consumed == 0 ? length : decoded.consumed;
    }
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

const struct {
  const char* name;
  std::string text;
} corpora[] = {
    {"ascii", corpus(0, 0, 0)},
    {"latin", corpus(15, 0xC0, 0x17F)},
    {"box_drawing", corpus(30, 0x2500, 0x257F)},
    {"cjk", corpus(90, 0x4E00, 0x9FFF)},
    {"emoji", corpus(40, 0x1F300, 0x1F64F)},
    {"broken", broken()},
};

[[maybe_unused]] const bool registered = [] {
  for (const auto& c : corpora) {
    for (const Isa isa : nimbrel::terminal::simd::all_isas) {
      const std::string name = std::string("decodeUtf8UntilEsc/") + c.name + "/" +
                               std::string(nimbrel::terminal::simd::isaName(isa));
      benchmark::RegisterBenchmark(name.c_str(), decode, isa, c.text);
    }
  }
  return true;
}();

}  // namespace
