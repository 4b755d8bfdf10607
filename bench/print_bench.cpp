// Printing throughput: code points fed straight to Terminal::print on an
// 80x24 terminal with scrollback, soft-wrapping and scrolling as they go.
// Bytes are those of the UTF-8 (and SGR sequences) a program would have
// written for the same output.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/Allocator.h"
#include "terminal/Terminal.h"
#include "terminal/sgr/Apply.h"

namespace {

using nimbrel::heapAllocator;
using nimbrel::terminal::Mode;
using nimbrel::terminal::Terminal;
namespace sgr = nimbrel::terminal::sgr;

std::size_t utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

std::size_t utf8Length(const std::u32string& text) {
  std::size_t bytes = 0;
  for (const char32_t c : text) bytes += utf8Length(c);
  return bytes;
}

Terminal makeTerminal() {
  Terminal terminal = *Terminal::init(heapAllocator(), {.cols = 80, .rows = 24, .scrollback_limit = 10'000'000});
  terminal.modes.set(Mode::grapheme_cluster, true);
  return terminal;
}

constexpr std::size_t text_length = 1 << 16;

std::u32string asciiText() {
  std::mt19937 random(1);
  std::u32string text;
  while (text.size() < text_length) {
    for (unsigned n = 2 + random() % 8; n > 0; --n) text += char32_t('a' + random() % 26);
    text += U' ';
  }
  return text;
}

std::u32string cjkText() {
  std::mt19937 random(2);
  std::u32string text;
  while (text.size() < text_length) text += char32_t(0x4E00 + random() % 0x5000);
  return text;
}

// Single pictographs, skin tones, ZWJ sequences, flags and VS16 hearts.
std::u32string emojiText() {
  const std::u32string pieces[] = {
      U"\U0001F600", U"\U0001F44D\U0001F3FD", U"\U0001F469\u200D\U0001F4BB", U"\U0001F1E9\U0001F1EA",
      U"\u2764\uFE0F", U"\U0001F468\u200D\U0001F469\u200D\U0001F467", U"\U0001F680",
  };
  std::mt19937 random(3);
  std::u32string text;
  while (text.size() < text_length) text += pieces[random() % std::size(pieces)];
  return text;
}

// Letters each followed by more combining marks than a cell keeps: the
// clusters grow to the cap and drop the rest.
std::u32string longClusterText() {
  std::u32string text;
  while (text.size() < text_length) text += U'a' + std::u32string(300, U'\u0301');
  return text;
}

void printText(benchmark::State& state, const std::u32string& text) {
  Terminal terminal = makeTerminal();
  for (auto _ : state) {
    for (const char32_t c : text) {
      if (!terminal.print(c)) {
        state.SkipWithError("print failed");
        return;
      }
    }
  }
  state.SetBytesProcessed(std::int64_t(state.iterations() * utf8Length(text)));
}

void BM_PrintAscii(benchmark::State& state) { printText(state, asciiText()); }
void BM_PrintCjk(benchmark::State& state) { printText(state, cjkText()); }
void BM_PrintEmoji(benchmark::State& state) { printText(state, emojiText()); }
void BM_PrintLongClusters(benchmark::State& state) { printText(state, longClusterText()); }

// A 256-colour foreground change before every character, as ESC [ 38;5;N m
// would make it: the attribute applied to the cursor's style, which is then
// registered in the page.
void BM_PrintSgrHeavy(benchmark::State& state) {
  const std::u32string text = asciiText();
  std::vector<sgr::Attribute> attributes;
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto index = std::uint8_t(i % 256);
    attributes.push_back(sgr::Attribute::withPalette(sgr::Attribute::Tag::_256_fg, index));
    bytes += fmt::format("\x1b[38;5;{}m", index).size() + utf8Length(text[i]);
  }
  Terminal terminal = makeTerminal();
  nimbrel::terminal::Screen& screen = terminal.screen();
  for (auto _ : state) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      (void)sgr::applyAttribute(screen.cursor.style, attributes[i]);
      if (!screen.manualStyleUpdate() || !terminal.print(text[i])) {
        state.SkipWithError("print failed");
        return;
      }
    }
  }
  state.SetBytesProcessed(std::int64_t(state.iterations() * bytes));
}

BENCHMARK(BM_PrintAscii);
BENCHMARK(BM_PrintSgrHeavy);
BENCHMARK(BM_PrintCjk);
BENCHMARK(BM_PrintEmoji);
BENCHMARK(BM_PrintLongClusters);

}  // namespace
