/*
 * Tests that paint runs onto small surfaces and compare the resulting bytes. The surfaces are
 * filled beforehand with known or random bytes, or left as initialised, and expected results come
 * from a per-pixel model, from a second way of painting the same thing, or from words worked out
 * by hand. Most runs start or end inside a row, so the comparison also covers the pixels around
 * them. Random input comes from generators with fixed seeds, so a failure repeats as long as the
 * order of the draws is kept.
 */
#include "font/sprite/raster/Paint.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "font/sprite/raster/Composite.h"
#include "font/sprite/raster/TestGuardedAllocator.h"

namespace nimbrel::raster {
namespace {

using enum PixelFormat;

constexpr PixelFormat all_formats[] = {argb, xrgb, xbgr, abgr, alpha8, alpha4, alpha2, alpha1};

// A surface released when the test ends.
struct OwnedSurface {
  // Kept for the destructor, which hands the surface back to the allocator it was made with. That
  // allocator must outlive this object.
  Allocator& alloc;
  Surface surface;

  OwnedSurface(PixelFormat format, std::int32_t width, std::int32_t height, Allocator& alloc = heapAllocator())
      : alloc(alloc), surface(Surface::init(alloc, format, width, height).value()) {}
  ~OwnedSurface() { surface.deinit(alloc); }

  // A copy, so a snapshot taken before painting does not change with the surface.
  std::vector<std::uint8_t> bytes() const { return {surface.bytes().begin(), surface.bytes().end()}; }
  // Overwrites the start of the buffer; `bytes` must not be longer than the surface's own.
  void setBytes(const std::vector<std::uint8_t>& bytes) {
    std::memcpy(surface.bytes().data(), bytes.data(), bytes.size());
  }
  // The index counts 32-bit words from the start of the buffer, so it equals the pixel index only
  // in row 0 of a four-byte format. memcpy reads the word without alignment or aliasing trouble.
  std::uint32_t word(std::size_t index) const {
    std::uint32_t value;
    std::memcpy(&value, surface.bytes().data() + 4 * index, 4);
    return value;
  }
};

// Takes the low eight bits of one draw per byte, so the size decides how far the generator
// advances and what later draws give.
std::vector<std::uint8_t> randomBytes(std::mt19937& random, std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::uint8_t& byte : bytes) byte = std::uint8_t(random());
  return bytes;
}

// Loads a batch of one pixel at offset k; its four channels are then lane 0 of the four planes.
IntPixel loadOne(const PixelSpan& pixels, std::size_t k) {
  const IntBatch batch = pixels.loadPartial(k, 1);
  return {batch.planes[0][0], batch.planes[1][0], batch.planes[2][0], batch.planes[3][0]};
}

// Fills lane 0 alone, so the count passed to storePartial has to stay 1.
void storeOne(const PixelSpan& pixels, std::size_t k, const IntPixel& pixel) {
  IntBatch batch;
  for (std::size_t p = 0; p < 4; ++p) batch.planes[p][0] = pixel[p];
  pixels.storePartial(batch, k, 1);
}

// Orders the channels as the planes are, red first and alpha last: the abgr word 0x80402010
// becomes {0x10, 0x20, 0x40, 0x80}.
IntPixel bytesOf(Pixel pixel) {
  const std::uint32_t abgr = pixel.toAbgr();
  return {std::uint16_t(abgr & 0xFF), std::uint16_t(abgr >> 8 & 0xFF), std::uint16_t(abgr >> 16 & 0xFF),
          std::uint16_t(abgr >> 24)};
}

// The driver's batches, partial batches and packed offsets against the
// plainest model: each pixel loaded, composited and stored alone.
TEST(RasterPaint, RunsMatchCompositingPixelByPixel) {
  // Wide enough for the longest run at the last start: 7 + 40 = 47 pixels, for the target and the
  // source alike.
  constexpr std::int32_t width = 48;
  std::mt19937 random(47);
  for (std::size_t f = 0; f < std::size(all_formats); ++f) {
    const PixelFormat format = all_formats[f];
    OwnedSurface ours(format, width, 2);
    OwnedSurface model(format, width, 2);
    // A format three places further on, so source and target formats differ: argb reads from abgr,
    // and alpha1 wraps round to xbgr.
    OwnedSurface source(all_formats[(f + 3) % std::size(all_formats)], width, 1);
    const std::vector<std::uint8_t> backdrop = randomBytes(random, ours.surface.bytes().size());
    source.setBytes(randomBytes(random, source.surface.bytes().size()));
    // The bits are arbitrary, so a colour channel may exceed alpha; both sides get the same pixel.
    // Braced initialisers are evaluated left to right, which fixes the order of the two draws.
    const Pixel pixel{std::uint32_t(random()), all_formats[random() % std::size(all_formats)]};
    for (int op_index = 0; op_index < operator_count; ++op_index) {
      const Operator op = Operator(op_index);
      // The model composites in integers, so operators that exist only in floats have no
      // counterpart here.
      if (floatOnly(op)) continue;
      // Eight starts reach every position within a byte, even at one bit per pixel. The lengths
      // cover runs shorter than a batch, exactly one or two batches, and two batches with a rest
      // of up to eight.
      for (std::int32_t x = 0; x < 8; ++x) {
        for (std::size_t len = 1; len <= 40; ++len) {
          // The source starts five pixels on, modulo 8, so it never shares the target's position
          // within a byte: x 0 reads from 5, x 3 from 0.
          const PixelSpan source_span = source.surface.getSpan(std::int32_t((x + 5) % 8), 0, len);
          for (const bool from_span : {false, true}) {
            ours.setBytes(backdrop);
            model.setBytes(backdrop);
            const paint::Operand operand =
                from_span ? paint::Operand::ofSpan(source_span) : paint::Operand::ofPixel(pixel);
            const paint::Step step{paint::Operand::implicit(), operand, op};
            paint::run(ours.surface.getSpan(x, 1, len), {&step, 1}, false);

            const PixelSpan target = model.surface.getSpan(x, 1, len);
            for (std::size_t k = 0; k < len; ++k) {
              const IntPixel src = from_span ? loadOne(source_span, k) : bytesOf(pixel);
              IntPixel out;
              compositePixelInt(out, loadOne(target, k), src, op);
              storeOne(target, k, out);
            }
            // Whole buffers are compared, so a write into row 0 or beside the run fails too.
            // ASSERT ends the test at the first mismatch instead of reporting thousands.
            ASSERT_EQ(ours.bytes(), model.bytes()) << "format " << int(format) << " operator " << op_index << " x " << x
                                                   << " len " << len << (from_span ? " span" : " pixel");
          }
        }
      }
    }
  }
}

std::vector<GradientStop> halfTransparentStops() {
  return {{{0.9f, 0.1f, 0.3f, 0.5f, ColorSpace::linear}, 0}, {{0.2f, 0.7f, 1, 0.5f, ColorSpace::linear}, 1}};
}

// Shaded operands are placed by the run's first pixel and each batch's
// offset: painting a run at once gives what painting its pixels one by one
// gives.
TEST(RasterPaint, ShadedRunsMatchTheirPixelsPaintedAlone) {
  std::vector<GradientStop> stops = halfTransparentStops();
  // The axis starts at x 3, so a run from 0 has its first three pixels before it.
  const Gradient gradient = Gradient::linear({3, 0}, {45, 0}, stops);
  const Pattern patterns[] = {Pattern::ofGradient(gradient),
                              Pattern::ofDither(Dither::ofGradient(gradient, DitherMode::ordered, 4)),
                              Pattern::ofDither(Dither::ofColor({{0.3f, 0.6f, 0.9f, 0.7f}, ColorSpec::Kind::rgba},
                                                                DitherMode::noise, 2))};
  for (const Pattern& pattern : patterns) {
    for (const bool precise : {false, true}) {
      // Lengths just below, at and just above one batch of 16, then two batches with a rest of 1
      // and of 8.
      for (const std::size_t len : {1, 15, 16, 17, 33, 40}) {
        for (const std::int32_t x : {0, 5}) {
          OwnedSurface whole(argb, 48, 4);
          OwnedSurface alone(argb, 48, 4);
          // Row 3 rather than 0, so that a y lost on the way to the shading can show.
          paint::span(Operator::src, whole.surface, pattern, x, 3, len, precise);
          for (std::size_t k = 0; k < len; ++k) {
            // A run of one pixel has no batch offset, so its position comes from x alone.
            paint::span(Operator::src, alone.surface, pattern, x + std::int32_t(k), 3, 1, precise);
          }
          EXPECT_EQ(whole.bytes(), alone.bytes()) << "kind " << int(pattern.kind) << " len " << len << " x " << x;
        }
      }
    }
  }
}

TEST(RasterPaint, ClearMakesTheRunTransparentWhateverThePattern) {
  std::vector<GradientStop> stops = halfTransparentStops();
  const Gradient gradient = Gradient::linear({0, 0}, {20, 0}, stops);
  for (const bool precise : {false, true}) {
    OwnedSurface surface(argb, 20, 1);
    surface.setBytes(std::vector<std::uint8_t>(80, 0x77));
    paint::span(Operator::clear, surface.surface, Pattern::ofGradient(gradient), 3, 0, 10, precise);
    // The run covers pixels 3 to 12; the rest must keep the fill.
    for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(surface.word(i), i >= 3 && i < 13 ? 0 : 0x77777777u) << i;
    surface.setBytes(std::vector<std::uint8_t>(80, 0x77));
    // The result of clear does not depend on its source, so coverage 100 must still leave zeros
    // rather than a partly faded backdrop.
    paint::spanCoverage(Operator::clear, surface.surface, Pattern::ofGradient(gradient), 3, 0, 10, precise, 100);
    for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(surface.word(i), i >= 3 && i < 13 ? 0 : 0x77777777u) << i;
  }
}

// All three words are argb, and each case must hold on both the integer and the precise path.
struct PixelPaintCase {
  Operator op;
  std::uint32_t pixel;  // argb
  std::uint32_t backdrop;
  std::uint32_t expected;
  const char* reason;
};

TEST(RasterPaint, PixelPatterns) {
  // Black at alpha 254 leaves 255 · (255 - 254) / 255 = 1 of the white in each colour, and alpha
  // 254 + 1 = 255. At alpha 128 the share left is 127, or 0x7F; src_over adds the source alpha
  // back to reach 255, while dst_out keeps 0x7F in all four channels.
  const PixelPaintCase cases[] = {
      {Operator::src, 0x80402010, 0xFFFFFFFF, 0x80402010, "src writes the pixel unchanged"},
      {Operator::src_over, 0xFF000000, 0xFFFFFFFF, 0xFF000000, "opaque: a plain fill"},
      {Operator::src_over, 0xFE000000, 0xFFFFFFFF, 0xFF010101, "alpha 254 lets the white through"},
      {Operator::src_over, 0x80000000, 0xFFFFFFFF, 0xFF7F7F7F, "half"},
      {Operator::dst_out, 0x80000000, 0xFFFFFFFF, 0x7F7F7F7F, "other operators composite"},
  };
  for (const PixelPaintCase& c : cases) {
    for (const bool precise : {false, true}) {
      OwnedSurface surface(argb, 20, 1);
      for (std::size_t i = 0; i < 20; ++i) std::memcpy(surface.surface.bytes().data() + 4 * i, &c.backdrop, 4);
      // Seventeen pixels make one full batch and a rest of one, with untouched pixels on both
      // sides.
      paint::span(c.op, surface.surface, Pattern::ofPixel({c.pixel, argb}), 2, 0, 17, precise);
      for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(surface.word(i), i >= 2 && i < 19 ? c.expected : c.backdrop) << c.reason << " at " << i;
      }
    }
  }
}

TEST(RasterPaint, ConstantCoverageScalesThePattern) {
  std::mt19937 random(5);
  OwnedSurface surface(argb, 32, 1);
  surface.setBytes(randomBytes(random, 128));
  const Pattern white = Pattern::ofPixel({0xFFFFFFFF, argb});
  // Under src the random backdrop must vanish completely, although the coverage is partial.
  paint::spanCoverage(Operator::src, surface.surface, white, 0, 0, 32, false, 128);
  for (std::size_t i = 0; i < 32; ++i) EXPECT_EQ(surface.word(i), 0x80808080u) << "floor(255 · 128 / 255) at " << i;

  paint::spanCoverage(Operator::src_over, surface.surface, Pattern::ofPixel({0xFF123456, argb}), 0, 0, 32, true, 255);
  for (std::size_t i = 0; i < 32; ++i) EXPECT_EQ(surface.word(i), 0xFF123456u) << "full coverage writes exactly";

  // Never filled here: the expected 100s rely on a new surface starting at zero. The second call
  // covers the left four pixels again, which raises them to 161.
  OwnedSurface mask(alpha8, 8, 1);
  paint::spanCoverage(Operator::src_over, mask.surface, Pattern::ofPixel({255, alpha8}), 0, 0, 8, false, 100);
  paint::spanCoverage(Operator::src_over, mask.surface, Pattern::ofPixel({255, alpha8}), 0, 0, 4, false, 100);
  EXPECT_EQ(mask.bytes(), (std::vector<std::uint8_t>{161, 161, 161, 161, 100, 100, 100, 100}))
      << "alpha 100 + 100 - 100 · 100 / 255";
}

// A gradient of one colour goes the two-step way (scaled under dst_in, then
// composited), a pixel of that colour the one-step way; both give the same.
TEST(RasterPaint, CoverageStepsAgreeWithTheColourPath) {
  std::mt19937 random(8);
  for (const PixelFormat format : all_formats) {
    for (int round = 0; round < 20; ++round) {
      const std::uint32_t r = random() & 0xFF;
      const std::uint32_t g = random() & 0xFF;
      const std::uint32_t b = random() & 0xFF;
      // Dividing by 255 lets each channel convert back to the same byte the pixel pattern holds.
      std::vector<GradientStop> stops = {{{r / 255.0f, g / 255.0f, b / 255.0f, 1, ColorSpace::linear}, 0.5f}};
      const Gradient gradient = Gradient::linear({0, 0}, {1, 0}, stops);
      const std::uint8_t coverage = std::uint8_t(random());
      const Operator op = round % 2 == 0 ? Operator::src : Operator::src_over;
      OwnedSurface by_colour(format, 37, 1);
      OwnedSurface by_steps(format, 37, 1);
      const std::vector<std::uint8_t> backdrop = randomBytes(random, by_colour.surface.bytes().size());
      by_colour.setBytes(backdrop);
      by_steps.setBytes(backdrop);
      // This call asks for the precise path and the next for the integer one, yet the bytes must
      // agree. The run leaves one pixel free at each end.
      paint::spanCoverage(op, by_colour.surface, Pattern::ofPixel({0xFF000000 | r << 16 | g << 8 | b, argb}), 1, 0, 35,
                          true, coverage);
      paint::spanCoverage(op, by_steps.surface, Pattern::ofGradient(gradient), 1, 0, 35, false, coverage);
      EXPECT_EQ(by_colour.bytes(), by_steps.bytes()) << "format " << int(format) << " round " << round;
    }
  }
}

TEST(RasterPaint, PreciseResultsRoundHalvesUpAtTheStore) {
  const Dither grey = Dither::ofColor({{0.5f, 0.5f, 0.5f, 1}, ColorSpec::Kind::rgba}, DitherMode::none, 8);
  OwnedSurface surface(abgr, 4, 1);
  paint::span(Operator::src, surface.surface, Pattern::ofDither(grey), 0, 0, 4, true);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(surface.word(i), 0xFF808080u) << "127.5 stored as 128";

  // A dithered colour on the integer path is premultiplied after rounding:
  // alpha round(127.5) = 128, red floor(128 · 128 / 255) = 64.
  const Dither half = Dither::ofColor({{0.5f, 0.25f, 1, 0.5f}, ColorSpec::Kind::rgba}, DitherMode::none, 8);
  paint::span(Operator::src, surface.surface, Pattern::ofDither(half), 0, 0, 4, false);
  // Green is round(63.75) = 64, then floor(64 · 128 / 255) = 32, and blue 255 becomes 128; red
  // sits in the low byte of an abgr word.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(surface.word(i), 0x80802040u) << i;
}

// Steps hand their results on unrounded: 1/255 scaled by 128/255 is half a
// step, which the precise path keeps until the store and the integer path
// truncates away.
TEST(RasterPaint, PreciseStepsRoundOnlyAtTheEnd) {
  // The first step names both operands, so the surface is first read by the second, whose implicit
  // backdrop is the surface's zeros and whose implicit source is the scaled alpha. That is 1 · 128
  // / 255 = 0.502, stored as 1 when kept in floats and 0 when truncated.
  const paint::Step steps[] = {
      {paint::Operand::ofPixel({1, alpha8}), paint::Operand::ofPixel({128, alpha8}), Operator::dst_in},
      {paint::Operand::implicit(), paint::Operand::implicit(), Operator::plus},
  };
  for (const bool precise : {false, true}) {
    OwnedSurface surface(alpha8, 20, 1);
    paint::run(surface.surface.getSpan(0, 0, 20), steps, precise);
    EXPECT_EQ(surface.bytes(), std::vector<std::uint8_t>(20, precise ? 1 : 0)) << precise;
  }
}

TEST(RasterPaint, RunsOutsideTheSurfaceTouchNothing) {
  GuardedAllocator guarded;
  std::vector<GradientStop> stops = halfTransparentStops();
  const Gradient gradient = Gradient::linear({0, 0}, {16, 0}, stops);
  const Pattern patterns[] = {
      Pattern::ofPixel({0x80FFFFFF, argb}),
      Pattern::ofPixel({0xFFFFFFFF, argb}),
      Pattern::ofGradient(gradient),
      Pattern::ofDither(Dither::ofGradient(gradient, DitherMode::noise, 8)),
  };
  // Starts just past either row's end, left of the surface, below it and above it. Eight pixels
  // from x -1 would reach pixels 0 to 6, but the run is dropped whole, not clipped.
  const struct {
    std::int32_t x;
    std::int32_t y;
  } starts[] = {{16, 0}, {16, 1}, {-1, 0}, {0, 2}, {0, -1}};
  for (const PixelFormat format : all_formats) {
    OwnedSurface surface(format, 16, 2, guarded);
    const std::vector<std::uint8_t> before = surface.bytes();
    for (const Pattern& pattern : patterns) {
      for (const auto& start : starts) {
        for (const Operator op : {Operator::clear, Operator::src, Operator::src_over, Operator::plus}) {
          for (const bool precise : {false, true}) {
            paint::span(op, surface.surface, pattern, start.x, start.y, 8, precise);
            paint::spanCoverage(op, surface.surface, pattern, start.x, start.y, 8, precise, 128);
          }
        }
      }
    }
    // One check per format is enough, since no combination may change a byte.
    EXPECT_EQ(surface.bytes(), before) << int(format);
  }
}

// The float gradient is premultiplied before it is composited, so the two
// paths differ by rounding only.
TEST(RasterPaint, HalfTransparentGradientOverWhiteAgreesBetweenPaths) {
  std::vector<GradientStop> stops = halfTransparentStops();
  for (const InterpolationSpace space :
       {InterpolationSpace::linear, InterpolationSpace::gamma, InterpolationSpace::hsl}) {
    // The outer circle reaches beyond all four corners of the 40 by 20 surface, the farthest being
    // under 29 from its centre.
    const Gradient gradient = Gradient::radial({10, 10}, 2, {14, 12}, 30, stops, {}, {space, HueMethod::shorter});
    OwnedSurface integer(argb, 40, 20);
    OwnedSurface precise(argb, 40, 20);
    integer.setBytes(std::vector<std::uint8_t>(40 * 20 * 4, 0xFF));
    precise.setBytes(std::vector<std::uint8_t>(40 * 20 * 4, 0xFF));
    for (std::int32_t y = 0; y < 20; ++y) {
      paint::span(Operator::src_over, integer.surface, Pattern::ofGradient(gradient), 0, y, 40, false);
      paint::span(Operator::src_over, precise.surface, Pattern::ofGradient(gradient), 0, y, 40, true);
    }
    const std::vector<std::uint8_t> a = integer.bytes();
    const std::vector<std::uint8_t> b = precise.bytes();
    int worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    // A difference of one per channel is allowed because the integer path truncates where the
    // precise one rounds.
    EXPECT_LE(worst, 1) << "space " << int(space);
    // Without this, two paths that both painted nothing would agree and pass.
    EXPECT_NE(a, std::vector<std::uint8_t>(a.size(), 0xFF)) << "the gradient shows";
  }
}

}  // namespace
}  // namespace nimbrel::raster
