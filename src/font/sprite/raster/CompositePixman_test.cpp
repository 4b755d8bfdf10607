// The compositors against pixman, an independent implementation of the same
// operators: the integer path against its 8-bit combiners, the float path
// against its float combiners, on random valid premultiplied batches.
//
// Divergences, all intended:
// - pixman rounds each division by 255 to nearest where the integer path
//   truncates every term, so the integer path may differ by up to 3 (one per
//   truncated term that pixman folds into a rounded one).
// - The non-separable clip applies one correction at most, the upper one
//   first, where the usual definition may apply the lower and then the upper.
//   Valid premultiplied input never needs both (the blended colour's spread
//   never exceeds Sa·Da), so the two agree on every case here.

#include <pixman.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>

#include "font/sprite/raster/Composite.h"
#include "font/sprite/raster/TestBatches.h"

namespace nimbrel::raster {
namespace {


constexpr std::array<pixman_op_t, operator_count> pixman_ops = {
    PIXMAN_OP_CLEAR,        PIXMAN_OP_SRC,         PIXMAN_OP_DST,           PIXMAN_OP_OVER,
    PIXMAN_OP_OVER_REVERSE, PIXMAN_OP_IN,          PIXMAN_OP_IN_REVERSE,    PIXMAN_OP_OUT,
    PIXMAN_OP_OUT_REVERSE,  PIXMAN_OP_ATOP,        PIXMAN_OP_ATOP_REVERSE,  PIXMAN_OP_XOR,
    PIXMAN_OP_ADD,          PIXMAN_OP_MULTIPLY,    PIXMAN_OP_SCREEN,        PIXMAN_OP_OVERLAY,
    PIXMAN_OP_DARKEN,       PIXMAN_OP_LIGHTEN,     PIXMAN_OP_COLOR_DODGE,   PIXMAN_OP_COLOR_BURN,
    PIXMAN_OP_HARD_LIGHT,   PIXMAN_OP_SOFT_LIGHT,  PIXMAN_OP_DIFFERENCE,    PIXMAN_OP_EXCLUSION,
    PIXMAN_OP_HSL_HUE,      PIXMAN_OP_HSL_SATURATION, PIXMAN_OP_HSL_COLOR,  PIXMAN_OP_HSL_LUMINOSITY,
};

// Composites one row of 16 pixels of `format` in place over `dst`.
void pixmanComposite(Operator op, pixman_format_code_t format, void* src, void* dst, int stride) {
  pixman_image_t* s = pixman_image_create_bits(format, int(batch_size), 1, static_cast<std::uint32_t*>(src), stride);
  pixman_image_t* d = pixman_image_create_bits(format, int(batch_size), 1, static_cast<std::uint32_t*>(dst), stride);
  pixman_image_composite32(pixman_ops[std::size_t(op)], s, nullptr, d, 0, 0, 0, 0, 0, 0, int(batch_size), 1);
  pixman_image_unref(s);
  pixman_image_unref(d);
}

// What pixman makes of a batch pair in 8 bits, as a batch.
IntBatch pixman8(Operator op, const IntBatch& dst, const IntBatch& src) {
  const auto pack = [](const IntBatch& batch) {
    std::array<std::uint32_t, batch_size> words;
    for (std::size_t i = 0; i < batch_size; ++i) {
      words[i] = std::uint32_t(batch.planes[alpha_plane][i]) << 24 | std::uint32_t(batch.planes[red_plane][i]) << 16 |
                 std::uint32_t(batch.planes[green_plane][i]) << 8 | batch.planes[blue_plane][i];
    }
    return words;
  };
  std::array<std::uint32_t, batch_size> s = pack(src);
  std::array<std::uint32_t, batch_size> d = pack(dst);
  pixmanComposite(op, PIXMAN_a8r8g8b8, s.data(), d.data(), int(sizeof(d)));
  IntBatch result;
  for (std::size_t i = 0; i < batch_size; ++i) {
    result.planes[alpha_plane][i] = std::uint16_t(d[i] >> 24);
    result.planes[red_plane][i] = std::uint16_t(d[i] >> 16 & 0xFF);
    result.planes[green_plane][i] = std::uint16_t(d[i] >> 8 & 0xFF);
    result.planes[blue_plane][i] = std::uint16_t(d[i] & 0xFF);
  }
  return result;
}

// The same with pixman's float combiners; its float pixels are red, green,
// blue, alpha.
FloatBatch pixmanFloat(Operator op, const FloatBatch& dst, const FloatBatch& src) {
  const auto pack = [](const FloatBatch& batch) {
    std::array<float, 4 * batch_size> pixels;
    for (std::size_t i = 0; i < batch_size; ++i) {
      for (std::size_t p = 0; p < 4; ++p) pixels[4 * i + p] = batch.planes[p][i];
    }
    return pixels;
  };
  std::array<float, 4 * batch_size> s = pack(src);
  std::array<float, 4 * batch_size> d = pack(dst);
  pixmanComposite(op, PIXMAN_rgba_float, s.data(), d.data(), int(sizeof(d)));
  FloatBatch result;
  for (std::size_t i = 0; i < batch_size; ++i) {
    for (std::size_t p = 0; p < 4; ++p) result.planes[p][i] = d[4 * i + p];
  }
  return result;
}

constexpr int rounds = 400;

TEST(RasterCompositePixman, IntegerPathWithinThreeOfPixmansRounding) {
  std::mt19937 random(46);
  for (int op_index = 0; op_index < operator_count; ++op_index) {
    const Operator op = Operator(op_index);
    if (floatOnly(op)) continue;
    int worst = 0;
    for (int round = 0; round < rounds; ++round) {
      const IntBatch src = randomIntBatch(random);
      const IntBatch dst = randomIntBatch(random);
      IntBatch ours;
      compositeInt(ours, dst, src, op);
      const IntBatch theirs = pixman8(op, dst, src);
      for (std::size_t p = 0; p < 4; ++p) {
        for (std::size_t i = 0; i < batch_size; ++i) {
          worst = std::max(worst, std::abs(int(ours.planes[p][i]) - int(theirs.planes[p][i])));
        }
      }
    }
    EXPECT_LE(worst, 3) << "operator " << op_index;
  }
}

TEST(RasterCompositePixman, FloatPathMatchesPixmansFloatCombiners) {
  std::mt19937 random(47);
  for (int op_index = 0; op_index < operator_count; ++op_index) {
    const Operator op = Operator(op_index);
    float worst = 0;
    for (int round = 0; round < rounds; ++round) {
      const FloatBatch src = toFloat(randomIntBatch(random));
      const FloatBatch dst = toFloat(randomIntBatch(random));
      FloatBatch ours;
      compositeFloat(ours, dst, src, op);
      const FloatBatch theirs = pixmanFloat(op, dst, src);
      for (std::size_t p = 0; p < 4; ++p) {
        for (std::size_t i = 0; i < batch_size; ++i) {
          worst = std::max(worst, std::fabs(ours.planes[p][i] - theirs.planes[p][i]));
        }
      }
    }
    EXPECT_LE(worst, 1e-5f) << "operator " << op_index;
  }
}

}  // namespace
}  // namespace nimbrel::raster
