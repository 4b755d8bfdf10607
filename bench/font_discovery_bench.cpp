// Discovery of the installed fonts that have a code point, over every font
// the system's fontconfig knows, against fontconfig's listing alone in the
// same run. Cold: every face's facts are read for ranking (a new catalog
// per round, made outside the timing); warm: they are all cached, so
// ranking opens no face.

#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>

#include <cstdint>
#include <memory>

#include "font/discovery/Discover.h"
#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/FontSystem.h"

namespace {

using namespace nimbrel;

// A letter every font has, an emoji and an ideograph few have.
constexpr std::int64_t codepoints[] = {0x41, 0x1F600, 0x4E00};

std::unique_ptr<platform::fonts::FontSystem>& fontSystem() {
  static std::unique_ptr<platform::fonts::FontSystem> system = std::move(*platform::fonts::FontSystem::create());
  return system;
}

std::unique_ptr<platform::fonts::FontCatalog> newCatalog() {
  return std::move(*platform::fonts::FontCatalog::create(*fontSystem()));
}

std::size_t discoverOnce(platform::fonts::FontCatalog& catalog, char32_t codepoint) {
  auto found = font::discovery::discover(catalog, heapAllocator(), {.codepoint = codepoint});
  benchmark::DoNotOptimize(found->matches().data());
  return found->matches().size();
}

void FcFontListAlone(benchmark::State& state) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_SPACING,
                                          FC_COLOR, FC_CHARSET, FC_POSTSCRIPT_NAME, FC_VARIABLE, nullptr);
  int found = 0;
  for (auto _ : state) {
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* charset = FcCharSetCreate();
    FcCharSetAddChar(charset, FcChar32(state.range(0)));
    FcPatternAddCharSet(pattern, FC_CHARSET, charset);
    FcFontSet* fonts = FcFontList(config, pattern, objects);
    found = fonts->nfont;
    FcFontSetDestroy(fonts);
    FcCharSetDestroy(charset);
    FcPatternDestroy(pattern);
  }
  state.counters["fonts"] = found;
  FcObjectSetDestroy(objects);
  FcConfigDestroy(config);
}
BENCHMARK(FcFontListAlone)->ArgsProduct({{std::begin(codepoints), std::end(codepoints)}})->Unit(benchmark::kMicrosecond);

void DiscoverColdFacts(benchmark::State& state) {
  std::size_t found = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto catalog = newCatalog();
    state.ResumeTiming();
    found = discoverOnce(*catalog, char32_t(state.range(0)));
    state.PauseTiming();
    catalog.reset();
    state.ResumeTiming();
  }
  state.counters["fonts"] = double(found);
}
BENCHMARK(DiscoverColdFacts)->ArgsProduct({{std::begin(codepoints), std::end(codepoints)}})->Unit(benchmark::kMicrosecond);

void DiscoverWarmFacts(benchmark::State& state) {
  const auto catalog = newCatalog();
  std::size_t found = discoverOnce(*catalog, char32_t(state.range(0)));
  for (auto _ : state) found = discoverOnce(*catalog, char32_t(state.range(0)));
  state.counters["fonts"] = double(found);
}
BENCHMARK(DiscoverWarmFacts)->ArgsProduct({{std::begin(codepoints), std::end(codepoints)}})->Unit(benchmark::kMicrosecond);

}  // namespace
