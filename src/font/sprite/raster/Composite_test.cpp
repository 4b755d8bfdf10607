/*
 * Pins both compositors to results worked out by hand and to each other. The helpers spread one
 * pixel over all lanes of a batch, run an operator and take one pixel back, so a case can be
 * written as two pixels and an expected value. Further tests feed random batches through every
 * operator, to compare the integer path with the float path, in-place output with separate output,
 * and the one-pixel form with the batch form. The generators have fixed seeds, so a failure
 * repeats on the next run.
 */
#include "font/sprite/raster/Composite.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>

#include "font/sprite/raster/TestBatches.h"

namespace nimbrel::raster {
namespace {

using FloatPixel = std::array<float, 4>;

// Every lane gets the same pixel, so whichever lane is read back must show the same result.
IntBatch uniform(const IntPixel& pixel) {
  IntBatch batch;
  for (std::size_t p = 0; p < 4; ++p) batch.planes[p].fill(pixel[p]);
  return batch;
}

FloatBatch uniform(const FloatPixel& pixel) {
  FloatBatch batch;
  for (std::size_t p = 0; p < 4; ++p) batch.planes[p].fill(pixel[p]);
  return batch;
}

// Gathers one lane across the four planes, the reverse of the layout that uniform writes.
IntPixel lane(const IntBatch& batch, std::size_t i) {
  return {batch.planes[0][i], batch.planes[1][i], batch.planes[2][i], batch.planes[3][i]};
}

FloatPixel lane(const FloatBatch& batch, std::size_t i) {
  return {batch.planes[0][i], batch.planes[1][i], batch.planes[2][i], batch.planes[3][i]};
}

// The integer result of one pixel pair, the same in the batch form (every
// lane) and the one-pixel form.
IntPixel integer(Operator op, const IntPixel& dst, const IntPixel& src) {
  IntBatch out;
  compositeInt(out, uniform(dst), uniform(src), op);
  IntPixel single;
  compositePixelInt(single, dst, src, op);
  // With this check inside the helper, each hand-worked integer case also proves that the batch
  // and one-pixel forms agree.
  for (std::size_t i = 0; i < batch_size; ++i) EXPECT_EQ(lane(out, i), single) << "lane " << i;
  return single;
}

// Reading lane 0 is enough, because all lanes were given the same input.
FloatPixel floating(Operator op, const FloatPixel& dst, const FloatPixel& src) {
  FloatBatch out;
  compositeFloat(out, uniform(dst), uniform(src), op);
  return lane(out, 0);
}

// The comparison is written as a negated <= so that a NaN channel fails the match; a plain > would
// let it pass.
MATCHER_P(FloatPixelNear, expected, "") {
  for (std::size_t p = 0; p < 4; ++p) {
    if (!(std::fabs(arg[p] - expected[p]) <= 1e-6f)) return false;
  }
  return true;
}

// Exhaustive: all 130051 values from 0 to 255 · 510. The assertion stops at the first mismatch
// instead of reporting thousands.
TEST(RasterComposite, DivisionBy255TruncatesExactlyUpToTheLargestProduct) {
  for (std::uint32_t x = 0; x <= 255 * 510; ++x) ASSERT_EQ(div255(x), x / 255) << x;
}

// Equality without tolerance holds because the factors are 0 or full. For the transparent source,
// red is 0 + q(30 · 255) = 30; for the opaque one, alpha is 255 + 120 - q(255 · 120) = 255.
TEST(RasterComposite, SourceOverOpaqueOrTransparentSourceIsExact) {
  const IntPixel dst{30, 60, 90, 120};
  const IntPixel opaque{10, 200, 255, 255};
  EXPECT_EQ(integer(Operator::src_over, dst, opaque), opaque);
  EXPECT_EQ(integer(Operator::src_over, dst, IntPixel{}), dst);
  const FloatPixel fdst{0.1f, 0.2f, 0.3f, 0.5f};
  const FloatPixel fopaque{0.25f, 0.5f, 1.0f, 1.0f};
  EXPECT_EQ(floating(Operator::src_over, fdst, fopaque), fopaque);
  EXPECT_EQ(floating(Operator::src_over, fdst, FloatPixel{}), fdst);
}

TEST(RasterComposite, SourceOverAlphaIsTheUnionOfCoverages) {
  // 128 + 128 - q(128·128) = 192, where the colour form would give 191.
  EXPECT_EQ(integer(Operator::src_over, {0, 0, 0, 128}, {0, 0, 0, 128})[3], 192);
  // Swapping the roles of source and backdrop leaves the union unchanged, so the value is the
  // same.
  EXPECT_EQ(integer(Operator::dst_over, {0, 0, 0, 128}, {0, 0, 0, 128})[3], 192);
}

// 100 + 200 = 300 is cut to 255, and 0.4 + 0.8 = 1.2 to 1, in the colours and in alpha alike.
TEST(RasterComposite, PlusSaturates) {
  EXPECT_EQ(integer(Operator::plus, {100, 100, 100, 100}, {200, 200, 200, 200}), (IntPixel{255, 255, 255, 255}));
  EXPECT_EQ(floating(Operator::plus, {0.4f, 0.4f, 0.4f, 0.4f}, {0.8f, 0.8f, 0.8f, 0.8f}),
            (FloatPixel{1, 1, 1, 1}));
}

// At the boundary the two forms agree in exact arithmetic but not after
// truncation: the multiply form gives 159, the screen form 161.
TEST(RasterComposite, OverlayAndHardLightTakeTheMultiplyFormAtTheBoundary) {
  // 2·Dc = Da: q(150·155) + q(50·55) + q(2·150·50) = 91 + 10 + 58.
  EXPECT_EQ(integer(Operator::overlay, {50, 50, 50, 100}, {150, 150, 150, 200})[0], 159);
  // One above the boundary: the screen form,
  // q(51·455) + q(150·354) - q(2·150·51) - q(99·200) = 91 + 208 - 60 - 77.
  EXPECT_EQ(integer(Operator::overlay, {51, 51, 51, 99}, {150, 150, 150, 200})[0], 162);
  // 2·Sc = Sa: the mirror image.
  EXPECT_EQ(integer(Operator::hard_light, {150, 150, 150, 200}, {50, 50, 50, 100})[0], 159);
}

// The expected values include the loss from truncating each term, so regrouping a formula in the
// integer compositor can break a row even when the algebra is equal.
TEST(RasterComposite, IntegerBlendModesAsWritten) {
  // Only red is compared; green and blue are 0 in both pixels.
  struct Case {
    Operator op;
    IntPixel dst;
    IntPixel src;
    std::uint16_t red;
    const char* reason;
  };
  // Dc = 100, Da = 200 throughout.
  const Case cases[] = {
      {Operator::multiply, {100, 0, 0, 200}, {60, 0, 0, 120}, 87, "q(100·135) + q(60·100) + q(60·55) = 52 + 23 + 12"},
      {Operator::darken, {100, 0, 0, 200}, {90, 0, 0, 120}, 118, "min(q(90·200), q(100·120)) + q(90·55) + q(100·135)"},
      {Operator::lighten, {100, 0, 0, 200}, {90, 0, 0, 120}, 141, "max(70, 47) + 19 + 52"},
      {Operator::difference, {100, 0, 0, 200}, {90, 0, 0, 120}, 96, "100 + 90 - 2·min(70, 47)"},
      {Operator::exclusion, {100, 0, 0, 200}, {60, 0, 0, 120}, 112, "52 + 12 + q(60·200) + q(100·120) - 2·q(6000)"},
      {Operator::screen, {100, 0, 0, 200}, {60, 0, 0, 120}, 137, "100 + 60 - q(6000)"},
  };
  for (const Case& c : cases) EXPECT_EQ(integer(c.op, c.dst, c.src)[0], c.red) << c.reason;
}

// With da = 0 the quotient dc / da is NaN, so this fails if the final selection in softLight is
// lost. Alpha is 0.5 + 0 - 0 = 0.5.
TEST(RasterComposite, SoftLightOverTransparentGivesTheSource) {
  EXPECT_THAT(floating(Operator::soft_light, FloatPixel{}, {0.2f, 0.3f, 0.4f, 0.5f}),
              FloatPixelNear(FloatPixel{0.2f, 0.3f, 0.4f, 0.5f}));
}

TEST(RasterComposite, DodgeAndBurnSpecialCases) {
  // Sc = Sa and Dc = 0: Sc·(1 - Da).
  EXPECT_FLOAT_EQ(floating(Operator::color_dodge, {0, 0, 0, 0.5f}, {0.6f, 0.6f, 0.6f, 0.6f})[0], 0.3f);
  // Sc = Sa and Dc > 0: Dc·(1 - Sa) + Sc·(1 - Da) + Da·Sa.
  EXPECT_FLOAT_EQ(floating(Operator::color_dodge, {0.2f, 0.2f, 0.2f, 0.5f}, {0.6f, 0.6f, 0.6f, 0.6f})[0],
                  0.2f * 0.4f + 0.6f * 0.5f + 0.5f * 0.6f);
  // Otherwise Da·Sa·min(Sa·(Dc/Da)/(Sa - Sc), 1): here 0.5·0.6·min(0.6·0.4/0.3, 1).
  EXPECT_FLOAT_EQ(floating(Operator::color_dodge, {0.2f, 0.2f, 0.2f, 0.5f}, {0.3f, 0.3f, 0.3f, 0.6f})[0],
                  0.2f * 0.4f + 0.3f * 0.5f + 0.5f * 0.6f * 0.8f);
  // A transparent backdrop: the 0/0 quotient becomes the bound, its term 0.
  EXPECT_FLOAT_EQ(floating(Operator::color_dodge, FloatPixel{}, {0.3f, 0.3f, 0.3f, 0.6f})[0], 0.3f);
  // In burn the bound 1 is subtracted from 1, but da · sa is 0 anyway; what remains is 0.3 · (1 -
  // 0).
  EXPECT_FLOAT_EQ(floating(Operator::color_burn, FloatPixel{}, {0.3f, 0.3f, 0.3f, 0.6f})[0], 0.3f);
  // Sc = 0 adds Da·Sa only when Dc = Da.
  EXPECT_FLOAT_EQ(floating(Operator::color_burn, {0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0, 0.6f})[0],
                  0.5f * 0.4f + 0.5f * 0.6f);
  // Dc 0.4 is below Da 0.5, so the overlap adds nothing and 0.4 · (1 - 0.6) = 0.16 is left.
  EXPECT_FLOAT_EQ(floating(Operator::color_burn, {0.4f, 0.4f, 0.4f, 0.5f}, {0, 0, 0, 0.6f})[0], 0.4f * 0.4f);
}

// Lum(0.2, 0.5, 0.8) = 0.443; Lum(0.1, 0.6, 0.3) = 0.417.
TEST(RasterComposite, NonSeparableModesWithAGreyColourGiveGrey) {
  struct Case {
    Operator op;
    FloatPixel dst;
    FloatPixel src;
    float grey;
  };
  // All alphas are 1, so the parts outside the overlap vanish and the result is the blended colour
  // alone.
  const FloatPixel grey{0.4f, 0.4f, 0.4f, 1};
  const FloatPixel colourful{0.2f, 0.5f, 0.8f, 1};
  const FloatPixel other{0.1f, 0.6f, 0.3f, 1};
  // A grey on either side leaves equal channels before setLum: setSat gives zeros when the span or
  // the wanted saturation is 0, and color and luminosity start from the grey itself. The shift
  // then sets all three to the luminance of the backdrop, or of the source for luminosity.
  const Case cases[] = {
      {Operator::hue, colourful, grey, 0.443f},   {Operator::hue, grey, colourful, 0.4f},
      {Operator::saturation, colourful, grey, 0.443f}, {Operator::saturation, grey, other, 0.4f},
      {Operator::color, colourful, grey, 0.443f}, {Operator::luminosity, grey, other, 0.417f},
  };
  for (const Case& c : cases) {
    EXPECT_THAT(floating(c.op, c.dst, c.src), FloatPixelNear(FloatPixel{c.grey, c.grey, c.grey, 1}))
        << "operator " << int(c.op);
  }
}

TEST(RasterComposite, ClipCorrectsOnlyTheSideThatOverflows) {
  // Luminosity of a light grey onto red: (1.5, 0.5, 0.5) exceeds Sa·Da = 1,
  // so it is pulled toward its luminance 0.8: 0.8 + (c - 0.8)·0.2/0.7.
  EXPECT_THAT(floating(Operator::luminosity, {1, 0, 0, 1}, {0.8f, 0.8f, 0.8f, 1}),
              FloatPixelNear(FloatPixel{1, 0.8f - 0.3f * 0.2f / 0.7f, 0.8f - 0.3f * 0.2f / 0.7f, 1}));
  // A dark grey onto green: (-0.49, 0.51, -0.49) goes below 0, and is raised
  // around its luminance 0.1: 0.1 + 0.1·(c - 0.1)/0.59.
  EXPECT_THAT(floating(Operator::luminosity, {0, 1, 0, 1}, {0.1f, 0.1f, 0.1f, 1}),
              FloatPixelNear(FloatPixel{0, 0.1f + 0.1f * 0.41f / 0.59f, 0, 1}));
}

// The float path is tested with clear alone, since it computes real results for the other seven.
TEST(RasterComposite, ClearAndTheFloatOnlyOperatorsGiveZerosOnTheIntegerPath) {
  std::mt19937 random(1);
  const IntBatch src = randomIntBatch(random);
  const IntBatch dst = randomIntBatch(random);
  for (const Operator op : {Operator::clear, Operator::color_dodge, Operator::color_burn, Operator::soft_light,
                            Operator::hue, Operator::saturation, Operator::color, Operator::luminosity}) {
    // Starting from the source rather than from zeros shows that the operator writes the output
    // and does not merely leave it.
    IntBatch out = src;
    compositeInt(out, dst, src, op);
    EXPECT_EQ(out, IntBatch{}) << int(op);
  }
  FloatBatch out = toFloat(src);
  compositeFloat(out, toFloat(dst), toFloat(src), Operator::clear);
  for (const Plane<float>& plane : out.planes) {
    for (float value : plane) EXPECT_EQ(value, 0);
  }
}

// Truncating each term makes the integer path fall short of the exact value
// by less than one per term, at most four terms pulling the same way.
TEST(RasterComposite, IntegerPathFollowsTheFloatPath) {
  std::mt19937 random(2);
  for (int op_index = 0; op_index < operator_count; ++op_index) {
    const Operator op = Operator(op_index);
    // The integer path returns zeros for these, which would not follow the float result.
    if (floatOnly(op)) continue;
    for (int round = 0; round < 200; ++round) {
      const IntBatch src = randomIntBatch(random);
      const IntBatch dst = randomIntBatch(random);
      IntBatch ints;
      compositeInt(ints, dst, src, op);
      FloatBatch floats;
      compositeFloat(floats, toFloat(dst), toFloat(src), op);
      for (std::size_t p = 0; p < 4; ++p) {
        for (std::size_t i = 0; i < batch_size; ++i) {
          // The float result is brought back to 0..255 first. The bound is the four possible
          // truncations, plus 0.001 for float rounding.
          ASSERT_NEAR(ints.planes[p][i], floats.planes[p][i] * 255, 4.001) << "operator " << op_index;
        }
      }
    }
  }
}

// Every input is read before the output is written, so the output may be
// either input.
TEST(RasterComposite, OutputMayBeAnInput) {
  std::mt19937 random(3);
  for (int op_index = 0; op_index < operator_count; ++op_index) {
    const Operator op = Operator(op_index);
    const IntBatch src = randomIntBatch(random);
    const IntBatch dst = randomIntBatch(random);
    IntBatch expected;
    compositeInt(expected, dst, src, op);
    // Both overlaps are tried, as a formula that wrote too early could spoil one input and not the
    // other. The expected batch comes from a run with a separate output.
    IntBatch in_place = dst;
    compositeInt(in_place, in_place, src, op);
    EXPECT_EQ(in_place, expected) << op_index;
    in_place = src;
    compositeInt(in_place, dst, in_place, op);
    EXPECT_EQ(in_place, expected) << op_index;

    // Float results are compared without tolerance: the same operations on the same inputs must
    // give the same bits, wherever they are stored. Here the output replaces the backdrop.
    FloatBatch float_expected;
    compositeFloat(float_expected, toFloat(dst), toFloat(src), op);
    FloatBatch float_in_place = toFloat(dst);
    compositeFloat(float_in_place, float_in_place, toFloat(src), op);
    for (std::size_t p = 0; p < 4; ++p) EXPECT_EQ(float_in_place.planes[p], float_expected.planes[p]) << op_index;
  }
}

// Lanes of a random batch generally differ, so a value taken from the wrong lane shows up here,
// which batches filled with one pixel cannot reveal. The float-only operators take part too, with
// zeros expected from both forms.
TEST(RasterComposite, OnePixelFormMatchesEveryLaneOfTheBatch) {
  std::mt19937 random(4);
  for (int op_index = 0; op_index < operator_count; ++op_index) {
    const Operator op = Operator(op_index);
    const IntBatch src = randomIntBatch(random);
    const IntBatch dst = randomIntBatch(random);
    IntBatch out;
    compositeInt(out, dst, src, op);
    for (std::size_t i = 0; i < batch_size; ++i) {
      IntPixel single;
      compositePixelInt(single, lane(dst, i), lane(src, i), op);
      EXPECT_EQ(single, lane(out, i)) << "operator " << op_index << " lane " << i;
    }
  }
}

}  // namespace
}  // namespace nimbrel::raster
