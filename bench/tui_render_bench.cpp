// Drawing a full-screen frame of the terminal interface kit: a frame where
// every cell changed, a frame where nothing did, and the width measure the
// renderer applies to cells of width 0.

#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "tui/FlushingWriter.h"
#include "tui/GraphemeWidth.h"
#include "tui/Ui.h"

namespace {

using namespace nimbrel;
using namespace nimbrel::tui;

// Keeps nothing: the cost measured is the renderer's alone.
class DiscardingWriter final : public FlushingWriter {
 public:
  Result<void> write(std::string_view bytes) noexcept override {
    written += bytes.size();
    return {};
  }
  Result<void> flush() noexcept override { return {}; }

  std::size_t written = 0;
};

constexpr std::uint16_t cols = 200;
constexpr std::uint16_t rows = 60;
constexpr std::array<std::string_view, 4> texts = {"a", "\xe4\xb8\x80", "e\xcc\x81", "\xf0\x9f\x98\x80"};

// Writes every cell, with a style and text that differ from the last frame's.
void fill(Screen& screen, unsigned frame) {
  for (std::uint16_t row = 0; row < rows; ++row) {
    for (std::uint16_t col = 0; col < cols; ++col) {
      const unsigned n = frame + row + col;
      Cell& cell = screen.at(col, row);
      cell.char_ = {texts[n % 2 == 0 ? 0 : 2], 1};
      cell.style = {.fg = Color::index(std::uint8_t(n)), .bg = Color::rgb(std::uint8_t(n), 2, 3), .bold = n % 3 == 0};
    }
  }
}

void BM_RenderEveryCellChanged(benchmark::State& state) {
  InputState input;
  Ui ui(input);
  DiscardingWriter out;
  if (!ui.resize(heapAllocator(), out, {.rows = rows, .cols = cols})) state.SkipWithError("resize failed");
  unsigned frame = 0;
  for (auto _ : state) {
    fill(ui.screen, frame++);
    benchmark::DoNotOptimize(ui.render(out));
  }
  state.SetItemsProcessed(state.iterations() * cols * rows);
  ui.deinit(&heapAllocator(), out);
}
BENCHMARK(BM_RenderEveryCellChanged);

void BM_RenderNothingChanged(benchmark::State& state) {
  InputState input;
  Ui ui(input);
  DiscardingWriter out;
  if (!ui.resize(heapAllocator(), out, {.rows = rows, .cols = cols})) state.SkipWithError("resize failed");
  fill(ui.screen, 0);
  (void)ui.render(out);
  for (auto _ : state) benchmark::DoNotOptimize(ui.render(out));
  state.SetItemsProcessed(state.iterations() * cols * rows);
  ui.deinit(&heapAllocator(), out);
}
BENCHMARK(BM_RenderNothingChanged);

void BM_GraphemeWidth(benchmark::State& state) {
  const auto method = WidthMethod(state.range(0));
  for (auto _ : state) {
    for (const std::string_view text : texts) benchmark::DoNotOptimize(gwidth(text, method));
  }
  state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_GraphemeWidth)
    ->Arg(int(WidthMethod::unicode))
    ->Arg(int(WidthMethod::wcwidth))
    ->Arg(int(WidthMethod::no_zwj));

}  // namespace
