/*
 * Paints horizontal runs of pixels by compositing a list of steps, batch by batch. The span
 * functions turn an operator and a pattern into either a plain fill or one or two steps, and run
 * then picks 8-bit integers or floats for the whole list. For each batch the steps are worked
 * through in order, each handing its result to the next, and the destination is written only after
 * the last one. Steps that name the destination as backdrop therefore see its pixels as they were
 * before the run.
 */
#include "font/sprite/raster/Paint.h"

#include <cassert>
#include <cmath>

#include "font/sprite/raster/Composite.h"

namespace nimbrel::raster::paint {

namespace {

// Where a batch lies in the run: its first pixel and how many pixels count.
struct Stretch {
  std::size_t at;
  std::size_t count;

  bool full() const noexcept { return count == batch_size; }
  // Gives the surface column of the batch's first pixel, so that gradients and dithers are sampled
  // by position and not restarted: a run at x = 100 has its pixel 16 at column 116.
  std::int32_t from(std::int32_t x) const noexcept { return std::int32_t(std::int64_t(x) + std::int64_t(at)); }
};

// The tail of a run takes the partial load, since a whole batch would read past the end of the
// span. The span must cover the stretch, which also binds spans used as operands.
IntBatch loadStretch(const PixelSpan& pixels, Stretch stretch) noexcept {
  assert(stretch.at + stretch.count <= pixels.len);
  return stretch.full() ? pixels.loadBatch(stretch.at) : pixels.loadPartial(stretch.at, stretch.count);
}

FloatBatch scaledDown(const IntBatch& bytes) noexcept {
  FloatBatch result;
  for (std::size_t p = 0; p < bytes.planes.size(); ++p) {
    for (std::size_t i = 0; i < batch_size; ++i) result.planes[p][i] = float(bytes.planes[p][i]) / 255.0f;
  }
  return result;
}

// Plane p takes bits 8p to 8p + 7 of the pixel: 0x80402010 fills the planes with 0x10, 0x20, 0x40
// and 0x80. All lanes are alike, so no stretch is needed.
IntBatch pixelBatch(Pixel pixel) noexcept {
  const std::uint32_t abgr = pixel.toAbgr();
  IntBatch result;
  for (std::size_t p = 0; p < result.planes.size(); ++p) result.planes[p].fill(std::uint16_t(abgr >> (8 * p) & 0xFF));
  return result;
}

// Scales the colour planes only; alpha must stay as it is, being the factor. Needed once, before
// compositing, because the operators work on premultiplied colour.
void premultiply(FloatBatch& batch) noexcept {
  for (std::size_t c = 0; c < colour_planes; ++c) {
    for (std::size_t i = 0; i < batch_size; ++i) batch.planes[c][i] *= batch.planes[alpha_plane][i];
  }
}

// The colour returned is still straight: each caller premultiplies it in its own way.
FloatBatch shadeDither(const Operand::PlacedDither& placed, Stretch stretch) noexcept {
  FloatBatch straight;
  if (stretch.full()) {
    placed.dither.shadeBatch(straight, stretch.from(placed.x), placed.y);
  } else {
    placed.dither.shadeRun(straight, stretch.from(placed.x), placed.y, stretch.count);
  }
  return straight;
}

// 0..1 to 0..255, halves away from zero.
std::uint32_t roundToByte(float value) noexcept { return std::uint32_t(std::round(value * 255.0f)); }

// A straight dithered colour premultiplied in integers, as a pixel would
// hold it.
IntBatch quantisedDither(const FloatBatch& straight) noexcept {
  IntBatch result;
  for (std::size_t i = 0; i < batch_size; ++i) {
    const std::uint32_t alpha = roundToByte(straight.planes[alpha_plane][i]);
    result.planes[alpha_plane][i] = std::uint16_t(alpha);
    for (std::size_t c = 0; c < colour_planes; ++c) {
      // Both factors are rounded to bytes before they are multiplied. Colour 0.5 at alpha 0.5
      // becomes 128 · 128 / 255, stored as 64.
      result.planes[c][i] = std::uint16_t(div255(roundToByte(straight.planes[c][i]) * alpha));
    }
  }
  return result;
}

IntBatch evaluateInt(const Operand& operand, Stretch stretch) noexcept {
  switch (operand.kind) {
    // paintStretch resolves implicit operands itself, since only it has the destination and the
    // running result.
    case Operand::Kind::implicit:
      return {};
    case Operand::Kind::dither:
      return quantisedDither(shadeDither(operand.payload.dither, stretch));
    case Operand::Kind::gradient: {
      const Operand::PlacedGradient& placed = operand.payload.gradient;
      IntBatch shaded;
      // The integer shading is used as it comes, whereas the float shading below is premultiplied
      // here.
      placed.gradient->shadeRunInt(shaded, stretch.from(placed.x), placed.y, stretch.count);
      return shaded;
    }
    case Operand::Kind::pixel:
      return pixelBatch(operand.payload.pixel);
    case Operand::Kind::span:
      return loadStretch(operand.payload.span, stretch);
  }
  return {};
}

// Dithers and gradients are shaded straight and need premultiplying. Pixels and spans are only
// scaled to 0..1, their colour being taken as premultiplied already.
FloatBatch evaluateFloat(const Operand& operand, Stretch stretch) noexcept {
  switch (operand.kind) {
    case Operand::Kind::implicit:
      return {};
    case Operand::Kind::dither: {
      FloatBatch shaded = shadeDither(operand.payload.dither, stretch);
      premultiply(shaded);
      return shaded;
    }
    case Operand::Kind::gradient: {
      const Operand::PlacedGradient& placed = operand.payload.gradient;
      FloatBatch shaded;
      placed.gradient->shadeRunFloat(shaded, stretch.from(placed.x), placed.y, stretch.count);
      premultiply(shaded);
      return shaded;
    }
    case Operand::Kind::pixel:
      return scaledDown(pixelBatch(operand.payload.pixel));
    case Operand::Kind::span:
      return scaledDown(loadStretch(operand.payload.span, stretch));
  }
  return {};
}

// The only rounding of the precise path: halves away from zero, negatives
// (and NaN) to 0, the low 16 bits kept. Valid results lie far below the
// bound, which only keeps the conversion defined.
IntBatch quantisedResult(const FloatBatch& result) noexcept {
  IntBatch bytes;
  for (std::size_t p = 0; p < result.planes.size(); ++p) {
    for (std::size_t i = 0; i < batch_size; ++i) {
      const float scaled = std::round(result.planes[p][i] * 255.0f);
      // The minimum is taken in double because float cannot hold 4294967295: it would round to
      // 2^32, which no longer fits the 32-bit conversion.
      bytes.planes[p][i] =
          scaled > 0 ? std::uint16_t(std::uint32_t(std::fmin(double(scaled), 4294967295.0)) & 0xFFFF) : 0;
    }
  }
  return bytes;
}

// A partial store limits the write to the pixels that count, as the lanes beyond them hold no
// pixel of this run.
void storeStretch(const PixelSpan& dst, const IntBatch& result, Stretch stretch) noexcept {
  if (stretch.full()) {
    dst.storeBatch(result, stretch.at);
  } else {
    dst.storePartial(result, stretch.at, stretch.count);
  }
}

// The two paths: the same stages on 8-bit integers or on floats.
struct IntegerPath {
  using Batch = IntBatch;
  static IntBatch operand(const Operand& operand, Stretch stretch) noexcept { return evaluateInt(operand, stretch); }
  static IntBatch backdrop(const PixelSpan& dst, Stretch stretch) noexcept { return loadStretch(dst, stretch); }
  static void composite(IntBatch& out, const IntBatch& dst, const IntBatch& src, Operator op) noexcept {
    compositeInt(out, dst, src, op);
  }
  static void store(const PixelSpan& dst, const IntBatch& result, Stretch stretch) noexcept {
    storeStretch(dst, result, stretch);
  }
};

// Has the same static functions as the integer path, so paintStretch is written once and the
// choice is made at compile time. Values stay floats between steps and are rounded only on
// storing.
struct PrecisePath {
  using Batch = FloatBatch;
  static FloatBatch operand(const Operand& operand, Stretch stretch) noexcept {
    return evaluateFloat(operand, stretch);
  }
  static FloatBatch backdrop(const PixelSpan& dst, Stretch stretch) noexcept {
    return scaledDown(loadStretch(dst, stretch));
  }
  static void composite(FloatBatch& out, const FloatBatch& dst, const FloatBatch& src, Operator op) noexcept {
    compositeFloat(out, dst, src, op);
  }
  static void store(const PixelSpan& dst, const FloatBatch& result, Stretch stretch) noexcept {
    storeStretch(dst, quantisedResult(result), stretch);
  }
};

template <class Path>
void paintStretch(const PixelSpan& dst, std::span<const Step> steps, Stretch stretch) noexcept {
  typename Path::Batch result{};
  for (const Step& step : steps) {
    // An implicit backdrop means the destination's own pixels, read again for each step that asks
    // for them.
    const typename Path::Batch backdrop =
        step.dst.kind == Operand::Kind::implicit ? Path::backdrop(dst, stretch) : Path::operand(step.dst, stretch);
    if (step.src.kind == Operand::Kind::implicit) {
      // An implicit source is the result of the step before. The same batch is passed as output
      // and as source, so the compositor has to cope with the two being one object.
      Path::composite(result, backdrop, result, step.op);
    } else {
      Path::composite(result, backdrop, Path::operand(step.src, stretch), step.op);
    }
  }
  Path::store(dst, result, stretch);
}

template <class Path>
void paintRun(const PixelSpan& dst, std::span<const Step> steps) noexcept {
  const std::size_t n = dst.len;
  std::size_t at = 0;
  // The sum is compared, not n - batch_size, which would wrap round for a run shorter than a
  // batch. If a batch were 16 pixels, a run of 40 would make two full stretches and a tail of 8.
  for (; at + batch_size <= n; at += batch_size) paintStretch<Path>(dst, steps, {at, batch_size});
  if (at < n) paintStretch<Path>(dst, steps, {at, n - at});
}

// A plain fill stands for compositing: `src` copies any colour, `src_over`
// an opaque one.
bool fillsLikeCompositing(Operator op, const Pattern& pattern) noexcept {
  if (pattern.kind != Pattern::Kind::pixel) return false;
  // The top byte is alpha. At 255, src_over leaves nothing of the backdrop, so the result is the
  // colour itself.
  const bool opaque = pattern.payload.pixel.toAbgr() >> 24 == 0xFF;
  return op == Operator::src || (op == Operator::src_over && opaque);
}

// The position goes along with gradients and dithers, so neighbouring runs of one shape join up; a
// plain pixel needs none.
Operand operandOf(const Pattern& pattern, std::int32_t x, std::int32_t y) noexcept {
  switch (pattern.kind) {
    case Pattern::Kind::pixel:
      return Operand::ofPixel(pattern.payload.pixel);
    case Pattern::Kind::gradient:
      return Operand::ofGradient(*pattern.payload.gradient, x, y);
    case Pattern::Kind::dither:
      return Operand::ofDither(pattern.payload.dither, x, y);
  }
  return Operand::ofPixel({0, PixelFormat::abgr});
}

constexpr Pixel transparent{0, PixelFormat::abgr};

// Each channel of the pixel, alpha too, times coverage / 255, truncated.
Pixel coveredPixel(Pixel pixel, std::uint8_t coverage) noexcept {
  const std::uint32_t abgr = pixel.toAbgr();
  std::uint32_t scaled = 0;
  // Scaling alpha along with the colours keeps the pixel premultiplied. A channel of 200 at
  // coverage 128 becomes 100, and no product exceeds 255, so none spills into the next channel.
  for (unsigned shift = 0; shift < 32; shift += 8) scaled |= div255((abgr >> shift & 0xFF) * coverage) << shift;
  return {scaled, PixelFormat::abgr};
}

}  // namespace

void run(const PixelSpan& dst, std::span<const Step> steps, bool precise) noexcept {
  // The first step must bring a source of its own, for there is no earlier result to use. Where
  // asserts are compiled out, an empty list returns below and does not store a zeroed batch.
  assert(!steps.empty() && steps.front().src.kind != Operand::Kind::implicit);
  if (dst.len == 0 || steps.empty()) return;
  if (precise) {
    paintRun<PrecisePath>(dst, steps);
  } else {
    paintRun<IntegerPath>(dst, steps);
  }
}

void span(Operator op, Surface& surface, const Pattern& pattern, std::int32_t x, std::int32_t y, std::size_t len,
          bool precise) noexcept {
  if (op == Operator::clear) return surface.fillSpan(x, y, len, transparent);
  // A fill needs no batches, and the precision asked for makes no difference to it.
  if (fillsLikeCompositing(op, pattern)) return surface.fillSpan(x, y, len, pattern.payload.pixel);
  const PixelSpan target = surface.getSpan(x, y, len);
  if (target.len == 0) return;
  // One step: the pattern over the destination's own pixels. It is placed at x, so the target's
  // first pixel has to be that column.
  const Step step{Operand::implicit(), operandOf(pattern, x, y), op};
  run(target, {&step, 1}, precise);
}

void spanCoverage(Operator op, Surface& surface, const Pattern& pattern, std::int32_t x, std::int32_t y,
                  std::size_t len, bool precise, std::uint8_t coverage) noexcept {
  if (op == Operator::clear) return surface.fillSpan(x, y, len, transparent);
  const PixelSpan target = surface.getSpan(x, y, len);
  if (target.len == 0) return;
  // An opaque or `src` colour: the scaled colour composited in integers,
  // whatever the precision asked for.
  if (fillsLikeCompositing(op, pattern)) {
    // Once scaled, the colour may no longer be opaque, so it has to be composited and cannot be
    // filled. Only src and src_over get here, and the integer compositor handles both.
    const Step step{Operand::implicit(), Operand::ofPixel(coveredPixel(pattern.payload.pixel, coverage)), op};
    return run(target, {&step, 1}, false);
  }
  // Otherwise the pattern is scaled by the coverage as an alpha8 pixel under
  // dst_in, then composited.
  const Step steps[] = {
      {operandOf(pattern, x, y), Operand::ofPixel({coverage, PixelFormat::alpha8}), Operator::dst_in},
      {Operand::implicit(), Operand::implicit(), op},
  };
  run(target, steps, precise);
}

}  // namespace nimbrel::raster::paint
