// The shared font grids over the system's fonts: the code point cache's hit
// and its misses that go looking for a fallback font (an ideograph, which
// needs fonts-noto-cjk; an emoji; a code point no font has), against
// fontconfig's FcFontSort for the same code point alone; acquiring a grid
// cold (built) and warm (shared); and how long a second acquire and a
// release wait behind a cold acquire, which holds the set's lock.

#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

#include "config/Config.h"
#include "font/SharedGridSet.h"
#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/FontSystem.h"

namespace {

using namespace nimbrel;
using Clock = std::chrono::steady_clock;

constexpr font::DesiredSize thirteen_points{.points = 13, .xdpi = 72, .ydpi = 72};
// An ideograph, an emoji, and a private-use code point no font has.
constexpr std::int64_t misses[] = {0x4E00, 0x1F600, 0x10FFFD};

struct Fonts {
  std::unique_ptr<platform::fonts::FontSystem> system = std::move(*platform::fonts::FontSystem::create());
  std::unique_ptr<platform::fonts::FontCatalog> catalog = std::move(*platform::fonts::FontCatalog::create(*system));
  std::unique_ptr<config::Config> config = std::move(*config::Config::makeDefault());
};

Fonts& fonts() {
  static Fonts shared;
  return shared;
}

// A size of its own for each call, so that the grid is built anew.
font::DesiredSize freshSize() {
  static float points = 100;
  return {.points = points += 0.5f, .xdpi = 72, .ydpi = 72};
}

void GetIndexHit(benchmark::State& state) {
  font::SharedGridSet set(heapAllocator(), *fonts().catalog);
  auto ref = std::move(*set.acquire(*fonts().config, thirteen_points));
  benchmark::DoNotOptimize(*ref.grid().getIndex(heapAllocator(), U'A', font::Style::regular, std::nullopt));
  for (auto _ : state) {
    benchmark::DoNotOptimize(*ref.grid().getIndex(heapAllocator(), U'A', font::Style::regular, std::nullopt));
  }
}
BENCHMARK(GetIndexHit);

void GetIndexMiss(benchmark::State& state) {
  const auto codepoint = char32_t(state.range(0));
  font::SharedGridSet set(heapAllocator(), *fonts().catalog);
  std::optional<font::CollectionIndex> index;
  for (auto _ : state) {
    state.PauseTiming();
    auto ref = std::move(*set.acquire(*fonts().config, thirteen_points));
    state.ResumeTiming();
    index = *ref.grid().getIndex(heapAllocator(), codepoint, font::Style::regular, std::nullopt);
    state.PauseTiming();
    ref.release();
    state.ResumeTiming();
  }
  state.counters["found"] = index.has_value();
  if (codepoint == 0x4E00 && !index) state.SkipWithError("no font has U+4E00: install fonts-noto-cjk");
}
BENCHMARK(GetIndexMiss)->ArgsProduct({{std::begin(misses), std::end(misses)}})->Unit(benchmark::kMicrosecond);

void FcFontSortAlone(benchmark::State& state) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  for (auto _ : state) {
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* charset = FcCharSetCreate();
    FcCharSetAddChar(charset, FcChar32(state.range(0)));
    FcPatternAddCharSet(pattern, FC_CHARSET, charset);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcFontSet* sorted = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    benchmark::DoNotOptimize(sorted);
    if (sorted != nullptr) FcFontSetDestroy(sorted);
    FcCharSetDestroy(charset);
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
}
BENCHMARK(FcFontSortAlone)->ArgsProduct({{std::begin(misses), std::end(misses)}})->Unit(benchmark::kMicrosecond);

void AcquireCold(benchmark::State& state) {
  font::SharedGridSet set(heapAllocator(), *fonts().catalog);
  for (auto _ : state) {
    auto ref = set.acquire(*fonts().config, thirteen_points);
    benchmark::DoNotOptimize(&ref->grid());
    ref->release();
  }
}
BENCHMARK(AcquireCold)->Unit(benchmark::kMicrosecond);

void AcquireWarm(benchmark::State& state) {
  font::SharedGridSet set(heapAllocator(), *fonts().catalog);
  const auto held = set.acquire(*fonts().config, thirteen_points);
  for (auto _ : state) {
    auto ref = set.acquire(*fonts().config, thirteen_points);
    benchmark::DoNotOptimize(&ref->grid());
  }
}
BENCHMARK(AcquireWarm)->Unit(benchmark::kMicrosecond);

// How long `wait` takes on a second thread started just after a cold
// acquire of another configuration has begun.
template <class Wait>
void behindAColdAcquire(benchmark::State& state, Wait&& wait) {
  font::SharedGridSet set(heapAllocator(), *fonts().catalog);
  const auto held = set.acquire(*fonts().config, thirteen_points);
  for (auto _ : state) {
    auto second = std::move(*set.acquire(*fonts().config, thirteen_points));
    std::jthread cold([&] { benchmark::DoNotOptimize(set.acquire(*fonts().config, freshSize())); });
    // Long enough for the cold acquire to have built its key and taken
    // the lock.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    const auto start = Clock::now();
    wait(set, second);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}

void SecondAcquireBehindAColdOne(benchmark::State& state) {
  behindAColdAcquire(state, [](font::SharedGridSet& set, font::SharedGridSet::Ref&) {
    benchmark::DoNotOptimize(set.acquire(*fonts().config, thirteen_points));
  });
}
BENCHMARK(SecondAcquireBehindAColdOne)->UseManualTime()->Unit(benchmark::kMicrosecond);

void ReleaseBehindAColdAcquire(benchmark::State& state) {
  behindAColdAcquire(state, [](font::SharedGridSet&, font::SharedGridSet::Ref& ref) { ref.release(); });
}
BENCHMARK(ReleaseBehindAColdAcquire)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
