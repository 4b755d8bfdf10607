// Registering styles in a page's style set: a table of each size filled with
// distinct styles (colour pairs and flags, as SGR on every character gives)
// until it is full, then emptied for the next round. Time per add; the set
// is never grown here, so this is the add alone.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "terminal/RefCountedSet.h"
#include "terminal/Style.h"

namespace {

using nimbrel::terminal::RefCountedSet;
using nimbrel::terminal::Style;
using nimbrel::terminal::StyleSetContext;
using StyleSet = RefCountedSet<StyleSetContext>;

std::vector<Style> randomStyles(std::size_t count) {
  std::mt19937 random(1);
  std::vector<Style> styles(count);
  for (Style& style : styles) {
    style.fg_color = Style::Color::fromPalette(std::uint8_t(random()));
    style.bg_color = Style::Color::fromPalette(std::uint8_t(random()));
    style.flags.bits = std::uint16_t(random() % 4);
  }
  return styles;
}

void fillUntilFull(benchmark::State& state) {
  const StyleSet::Layout layout = StyleSet::layout(std::uint32_t(state.range(0)));
  const std::vector<Style> styles = randomStyles(2 * layout.cap);
  std::vector<std::uint64_t> block(layout.total_size / sizeof(std::uint64_t) + 1);
  std::byte* base = reinterpret_cast<std::byte*>(block.data());
  std::int64_t adds = 0;
  std::size_t first = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::fill(block.begin(), block.end(), 0);
    StyleSet set(base, 0, layout);
    first = (first + 7919) % layout.cap;  // a different run of styles each round
    state.ResumeTiming();
    for (std::size_t i = first; i < styles.size() && set.add(base, StyleSetContext{}, styles[i]); ++i) ++adds;
  }
  state.counters["ns_per_add"] =
      benchmark::Counter(double(adds), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(fillUntilFull)->Arg(1 << 10)->Arg(1 << 13)->Arg(1 << 16)->Unit(benchmark::kMicrosecond);

}  // namespace
