// Resizing a terminal with 100,000 rows of history, 80 → 132 → 80 columns:
// rewrapping every row (wraparound on) beside changing the width in place
// (wraparound off), on the same content in the same run. No library in
// Debian rewraps a screen to compare with.

#include <benchmark/benchmark.h>

#include <string>

#include <fmt/format.h>

#include "base/Allocator.h"
#include "terminal/Terminal.h"

namespace {

using nimbrel::heapAllocator;
using nimbrel::terminal::Mode;
using nimbrel::terminal::Terminal;

constexpr std::size_t history_rows = 100'000;

// Lines of varied length, a fifth of them longer than a row, so that both
// widths have rows to join and to split.
Terminal makeTerminal() {
  Terminal terminal = *Terminal::init(heapAllocator(), {.cols = 80, .rows = 24, .scrollback_limit = 1'000'000'000});
  std::string line;
  for (std::size_t i = 0; terminal.screen().pages.total_rows < history_rows; ++i) {
    line.assign(i % 5 == 0 ? 150 : 20 + i % 50, char('a' + i % 26));
    if (!terminal.printString(fmt::format("{} {}\n", i, line))) break;
    terminal.carriageReturn();
  }
  return terminal;
}

void resizeRoundTrip(benchmark::State& state, bool reflow) {
  Terminal terminal = makeTerminal();
  terminal.modes.set(Mode::wraparound, reflow);
  for (auto _ : state) {
    if (!terminal.resize(132, 24) || !terminal.resize(80, 24)) state.SkipWithError("resize failed");
  }
  state.SetItemsProcessed(std::int64_t(state.iterations() * 2 * terminal.screen().pages.total_rows));
}

void BM_ResizeReflow(benchmark::State& state) { resizeRoundTrip(state, true); }
void BM_ResizeWithoutReflow(benchmark::State& state) { resizeRoundTrip(state, false); }

BENCHMARK(BM_ResizeReflow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResizeWithoutReflow)->Unit(benchmark::kMillisecond);

}  // namespace
