/*
 * Checks dithering from the thresholds up to whole shaded batches. The first tests pin the ordered
 * matrix and the noise table themselves; later ones use those lookups, or entries already pinned,
 * to predict what shading gives. Flat grey and white paints isolate the offset from the source
 * colour, while the source tests mostly switch dithering off to see the colour alone. Runs shorter
 * than a batch are checked in all lanes, including those past the count.
 */
#include "font/sprite/raster/Dither.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace nimbrel::raster {
namespace {

// Half of the largest scaled threshold: 63/64 / 2 = 31.5/64, the furthest an ordered offset goes
// from 0 in units of one step.
constexpr float ordered_reach = 0.4921875f;

TEST(RasterDither, OrderedMatrix) {
  // The 8 × 8 matrix by rows, as designed: each 2 × 2 block of values 16
  // apart, its quadrants 4 apart and so on.
  constexpr unsigned matrix[8][8] = {
      {0, 48, 12, 60, 3, 51, 15, 63},   {32, 16, 44, 28, 35, 19, 47, 31}, {8, 56, 4, 52, 11, 59, 7, 55},
      {40, 24, 36, 20, 43, 27, 39, 23}, {2, 50, 14, 62, 1, 49, 13, 61},   {34, 18, 46, 30, 33, 17, 45, 29},
      {10, 58, 6, 54, 9, 57, 5, 53},    {42, 26, 38, 22, 41, 25, 37, 21},
  };
  // Three periods each way, beginning below zero so that negative coordinates are covered; adding
  // 8 keeps the matrix indices from going negative.
  for (int y = -8; y < 16; ++y) {
    for (int x = -8; x < 16; ++x) {
      EXPECT_EQ(orderedDitherValue(x, y), matrix[(y + 8) % 8][(x + 8) % 8]) << x << "," << y;
    }
  }
}

TEST(RasterDither, NoiseTableIsAPermutationHoldingTheGivenEntries) {
  std::vector<unsigned> entries;
  for (int x = 0; x < 64; ++x) {
    for (int y = 0; y < 64; ++y) entries.push_back(noiseDitherEntry(x, y));
  }
  std::vector<unsigned> sorted = entries;
  std::sort(sorted.begin(), sorted.end());
  // Sorted, the 4096 entries must read 0, 1, 2 and so on, which holds only if each value occurs
  // exactly once.
  for (unsigned v = 0; v < 4096; ++v) ASSERT_EQ(sorted[v], v);

  constexpr unsigned column0[16] = {3039, 1368, 3169, 103,  2211, 1248, 2981, 668,
                                    2633, 37,   3963, 2903, 384,  2564, 3115, 1973};
  constexpr unsigned column1[16] = {388,  1972, 3851, 778,  2768, 3697, 944, 2123,
                                    1501, 3533, 937,  1713, 1381, 3888, 156, 1242};
  // Two neighbouring columns fix the layout as well as the values: a lookup with x and y swapped
  // would not match them.
  for (int y = 0; y < 16; ++y) {
    EXPECT_EQ(noiseDitherEntry(0, y), column0[y]) << y;
    EXPECT_EQ(noiseDitherEntry(1, y), column1[y]) << y;
  }
}

// Thresholds of neighbouring pixels lie further apart than in a shuffled
// table, whose neighbours differ by 4096/3 on average.
TEST(RasterDither, NoiseNeighboursAreFarApart) {
  long total = 0;
  for (int x = 0; x < 64; ++x) {
    for (int y = 0; y < 64; ++y) {
      // At x = 63 the neighbour is column 0 again, so the seam between repeated tiles counts too.
      // Both directions together make the 2 · 4096 pairs averaged below.
      total += std::abs(int(noiseDitherEntry(x, y)) - int(noiseDitherEntry(x + 1, y)));
      total += std::abs(int(noiseDitherEntry(x, y)) - int(noiseDitherEntry(x, y + 1)));
    }
  }
  EXPECT_GT(double(total) / (2 * 4096), 1500);
}

Dither white(DitherMode mode, std::uint8_t depth = 8) {
  return Dither::ofColor({{1, 1, 1, 1}, ColorSpec::Kind::rgba}, mode, depth);
}

// All four planes start at 0.5, far enough from 0 and 1 that no offset is clamped, even at depth
// 1, where a step is 1.
Dither grey(DitherMode mode, std::uint8_t depth = 8) {
  return Dither::ofColor({{0.5f, 0.5f, 0.5f, 0.5f}, ColorSpec::Kind::rgba}, mode, depth);
}

TEST(RasterDither, OrderedOffsetsReachHalfAStepEitherWay) {
  FloatBatch out;
  // Along row 0 the thresholds start at 0 and reach 63 at x = 7, so these two lanes show both
  // extremes.
  grey(DitherMode::ordered).shadeBatch(out, 0, 0);
  for (const Plane<float>& plane : out.planes) {
    EXPECT_FLOAT_EQ(plane[0], 0.5f - ordered_reach / 255) << "value 0 at (0, 0) lowers";
    EXPECT_FLOAT_EQ(plane[7], 0.5f + ordered_reach / 255) << "value 63 at (7, 0) raises";
  }
  grey(DitherMode::ordered, 2).shadeBatch(out, 0, 0);
  EXPECT_FLOAT_EQ(out.planes[alpha_plane][7], 0.5f + ordered_reach / 3) << "depth 2: steps of 1/3";
}

TEST(RasterDither, DitheredWhiteClampsAtOne) {
  FloatBatch out;
  white(DitherMode::ordered).shadeBatch(out, 0, 0);
  for (const Plane<float>& plane : out.planes) {
    for (std::size_t i = 0; i < batch_size; ++i) {
      // The sign changes between 31 and 32: 32/64 - 0.4921875 is 0.0078125, while 31/64 gives
      // -0.0078125. Raised lanes clamp back to exactly 1.
      const bool raised = orderedDitherValue(std::int32_t(i), 0) >= 32;
      if (raised) {
        EXPECT_EQ(plane[i], 1) << i;
      } else {
        EXPECT_LT(plane[i], 1) << i;
      }
    }
  }
}

// Shifting by a period shades the same offsets.
TEST(RasterDither, PatternsRepeatWithTheirPeriods) {
  const struct {
    DitherMode mode;
    std::int32_t period;
  } patterns[] = {{DitherMode::ordered, 8}, {DitherMode::noise, 64}};
  for (const auto& pattern : patterns) {
    const Dither paint = grey(pattern.mode);
    // The odd strides of 7 and 13 hit varied positions within the tiles, and the negative starts
    // test wrapping below zero.
    for (std::int32_t y = -3; y < 70; y += 7) {
      for (std::int32_t x = -20; x < 80; x += 13) {
        FloatBatch here;
        FloatBatch across;
        FloatBatch down;
        paint.shadeBatch(here, x, y);
        paint.shadeBatch(across, x + pattern.period, y);
        paint.shadeBatch(down, x, y - pattern.period);
        EXPECT_EQ(here.planes, across.planes) << x << "," << y;
        EXPECT_EQ(here.planes, down.planes) << x << "," << y;
      }
    }
    // Within one period the pattern does change.
    FloatBatch first;
    FloatBatch shifted;
    paint.shadeBatch(first, 0, 0);
    // Half a period must look different, or a constant offset would pass the checks above.
    paint.shadeBatch(shifted, pattern.period / 2, 0);
    EXPECT_NE(first.planes, shifted.planes);
  }
}

TEST(RasterDither, NoiseOffsetsCentreOnZero) {
  FloatBatch out;
  // At depth 1 the step is 1, so the offset arrives unscaled. Entry 3039 lies above the middle,
  // 2047.5, and raises lane 0 to about 0.742; entry 388 lowers lane 1 to about 0.095.
  grey(DitherMode::noise, 1).shadeBatch(out, 0, 0);
  EXPECT_FLOAT_EQ(out.planes[red_plane][0], 0.5f + (3039 - 2047.5f) / 4096);
  EXPECT_FLOAT_EQ(out.planes[red_plane][1], 0.5f + (388 - 2047.5f) / 4096) << "the next column";
}

// A stored pixel with the straight colour it should shade to; the reason is printed when the
// comparison fails.
struct PixelCase {
  Pixel pixel;
  WorkingColor expected;
  const char* reason;
};

TEST(RasterDither, PixelSourcesAreUnpremultipliedInIntegers) {
  const PixelCase cases[] = {
      {{0x80800000, PixelFormat::argb}, {1, 0, 0, 128.0f / 255}, "128 · 255 / 128"},
      {{0x80400000, PixelFormat::argb}, {127.0f / 255, 0, 0, 128.0f / 255}, "64 · 255 / 128 truncates"},
      {{0x00FFFFFF, PixelFormat::argb}, {0, 0, 0, 0}, "no alpha, no colour"},
      {{0x5, PixelFormat::alpha4}, {0, 0, 0, 85.0f / 255}, "alpha4 widened by 17"},
      {{0x1, PixelFormat::alpha1}, {0, 0, 0, 1}, "alpha1 set"},
      {{0x00336699, PixelFormat::xbgr}, {0x99 / 255.0f, 0x66 / 255.0f, 0x33 / 255.0f, 1}, "xbgr is opaque"},
  };
  for (const PixelCase& c : cases) {
    FloatBatch out;
    // With dithering off the position (5, 5) has no influence, and every lane must hold the same
    // colour.
    Dither::ofPixel(c.pixel, DitherMode::none, 8).shadeBatch(out, 5, 5);
    for (std::size_t p = 0; p < 4; ++p) {
      for (std::size_t i = 0; i < batch_size; ++i) EXPECT_FLOAT_EQ(out.planes[p][i], c.expected[p]) << c.reason;
    }
  }
}

TEST(RasterDither, ColourSourcesGoThroughTheWorkingSpace) {
  FloatBatch out;
  // Hue 0, full saturation and half lightness make pure red. Red stays 1 beside alpha 0.5 because
  // shading gives straight colour, and a solid source fills all lanes although the count is 4.
  Dither::ofColor({{0, 1, 0.5f, 0.5f}, ColorSpec::Kind::hsla}, DitherMode::none, 8).shadeRun(out, 0, 0, 4);
  for (std::size_t i = 0; i < batch_size; ++i) {
    EXPECT_FLOAT_EQ(out.planes[red_plane][i], 1);
    EXPECT_FLOAT_EQ(out.planes[green_plane][i], 0);
    EXPECT_FLOAT_EQ(out.planes[alpha_plane][i], 0.5f);
  }
}

// A run samples its gradient at its own pixels only; the other lanes hold
// transparent black plus the offset.
TEST(RasterDither, ShadeRunSamplesOnlyItsPixels) {
  std::vector<GradientStop> stops = {{{0, 0, 0, 1, ColorSpace::linear}, 0}, {{1, 1, 1, 1, ColorSpace::linear}, 1}};
  // The ramp rises by 1/32 per pixel and is sampled at pixel centres, so the first lane of a run
  // from x = 10 reads 10.5/32.
  const Gradient gradient = Gradient::linear({0, 0}, {32, 0}, stops);
  FloatBatch out;
  Dither::ofGradient(gradient, DitherMode::none, 8).shadeRun(out, 10, 0, 3);
  for (std::size_t i = 0; i < batch_size; ++i) {
    EXPECT_FLOAT_EQ(out.planes[red_plane][i], i < 3 ? (10.5f + float(i)) / 32 : 0) << i;
    EXPECT_FLOAT_EQ(out.planes[alpha_plane][i], i < 3 ? 1 : 0) << i;
  }
  // Lane 3 is x = 11, whose threshold 60 gives a positive offset that survives the clamp at 0.
  // Lane 2 is x = 10 with threshold 12, which pulls its alpha just below 1.
  Dither::ofGradient(gradient, DitherMode::ordered, 8).shadeRun(out, 8, 0, 3);
  EXPECT_FLOAT_EQ(out.planes[alpha_plane][3], 0 + (orderedDitherValue(11, 0) / 64.0f - ordered_reach) / 255)
      << "lane 3: zero plus the offset";
  EXPECT_FLOAT_EQ(out.planes[alpha_plane][2],
                  std::fmin(1 + (orderedDitherValue(10, 0) / 64.0f - ordered_reach) / 255, 1));
}

}  // namespace
}  // namespace nimbrel::raster
