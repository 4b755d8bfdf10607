// The paint driver against pixman doing the same in the same run: rows of 256
// pixels painted with a colour under src_over, at full coverage (paint.span)
// and at a constant coverage of 128 (paint.spanCoverage), on argb and alpha8
// surfaces, one call per row on both sides. A translucent colour goes through
// the compositor, an opaque one takes the fill and per-pixel fast paths.
// Counters in Mpixel/s.

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <string>

#include "font/sprite/raster/Paint.h"

namespace {

using namespace nimbrel::raster;

constexpr int width = 256;
constexpr int height = 16;

struct Case {
  const char* name;
  PixelFormat format;
  pixman_format_code_t pixman_format;
};

constexpr Case cases[] = {{"argb", PixelFormat::argb, PIXMAN_a8r8g8b8}, {"alpha8", PixelFormat::alpha8, PIXMAN_a8}};

// Premultiplied argb: a dark red at half alpha, or opaque.
std::uint32_t colour(bool opaque) { return opaque ? 0xFF402010u : 0x80201008u; }

void countPixels(benchmark::State& state) {
  state.counters["Mpixel/s"] =
      benchmark::Counter(double(state.iterations()) * width * height / 1e6, benchmark::Counter::kIsRate);
}

void ours(benchmark::State& state, Case c, bool opaque, bool covered) {
  Surface surface = Surface::init(nimbrel::heapAllocator(), c.format, width, height).value();
  const Pattern pattern = Pattern::ofPixel({colour(opaque), PixelFormat::argb});
  for (auto _ : state) {
    for (int y = 0; y < height; ++y) {
      if (covered) {
        paint::spanCoverage(Operator::src_over, surface, pattern, 0, y, width, false, 128);
      } else {
        paint::span(Operator::src_over, surface, pattern, 0, y, width, false);
      }
    }
    benchmark::DoNotOptimize(surface.bytes().data());
    benchmark::ClobberMemory();
  }
  surface.deinit(nimbrel::heapAllocator());
  countPixels(state);
}

pixman_color_t pixmanColour(std::uint32_t argb) {
  const auto widen = [&](unsigned shift) { return std::uint16_t((argb >> shift & 0xFF) * 257); };
  return {widen(16), widen(8), widen(0), widen(24)};
}

void theirs(benchmark::State& state, Case c, bool opaque, bool covered) {
  pixman_image_t* dst = pixman_image_create_bits(c.pixman_format, width, height, nullptr, 0);
  const pixman_color_t source_colour = pixmanColour(colour(opaque));
  const pixman_color_t coverage{0, 0, 0, 128 * 257};
  pixman_image_t* src = pixman_image_create_solid_fill(&source_colour);
  pixman_image_t* mask = covered ? pixman_image_create_solid_fill(&coverage) : nullptr;
  for (auto _ : state) {
    for (int y = 0; y < height; ++y) {
      pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, 0, y, width, 1);
    }
    benchmark::DoNotOptimize(pixman_image_get_data(dst));
    benchmark::ClobberMemory();
  }
  if (mask != nullptr) pixman_image_unref(mask);
  pixman_image_unref(src);
  pixman_image_unref(dst);
  countPixels(state);
}

const bool registered = [] {
  for (const bool covered : {false, true}) {
    for (const Case& c : cases) {
      for (const bool opaque : {false, true}) {
        const std::string name = std::string(covered ? "paint.spanCoverage/" : "paint.span/") + c.name +
                                 (opaque ? "/opaque" : "/translucent");
        benchmark::RegisterBenchmark((name + "/ours").c_str(), ours, c, opaque, covered);
        benchmark::RegisterBenchmark((name + "/pixman").c_str(), theirs, c, opaque, covered);
      }
    }
  }
  return true;
}();

}  // namespace
