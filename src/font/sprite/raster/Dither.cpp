/*
 * Shades a batch of pixels from a solid or gradient source, then adds a small threshold offset
 * that varies with pixel position. shadeBatch and shadeRun both go through shade, which lets
 * shadeBase fill the lanes before it shifts and clamps them. The thresholds are either computed
 * from coordinate bits or read from a table.
 */
#include "font/sprite/raster/Dither.h"

#include <array>
#include <cassert>
#include <cmath>

namespace nimbrel::raster {

namespace {

#include "font/sprite/raster/DitherNoise.inc"

constexpr std::uint32_t noise_size = 64;

// A solid colour in every lane.
void broadcast(FloatBatch& out, const WorkingColor& color) noexcept {
  for (std::size_t p = 0; p < out.planes.size(); ++p) out.planes[p].fill(color[p]);
}

// The stored colour is premultiplied; the paint wants it straight, divided
// back in integers as the pixel holds it.
WorkingColor straightPixelColor(Pixel pixel) noexcept {
  const std::uint32_t abgr = pixel.toAbgr();
  const std::uint32_t alpha = abgr >> 24;
  // Full transparency leaves no colour to recover, and the division below would be by 0.
  if (alpha == 0) return {};
  // Multiplying first keeps the precision, and the quotient truncates: 64 at alpha 128 gives 64 ·
  // 255 / 128 = 127.
  const auto channel = [&](unsigned shift) { return float(((abgr >> shift) & 0xFF) * 255 / alpha) / 255.0f; };
  return {channel(0), channel(8), channel(16), float(alpha) / 255.0f};
}

void shadeBase(const Dither& paint, FloatBatch& out, std::int32_t x, std::int32_t y, std::size_t count) noexcept {
  switch (paint.kind) {
    case Dither::SourceKind::pixel:
      return broadcast(out, straightPixelColor(paint.source.pixel));
    case Dither::SourceKind::color:
      return broadcast(out, Color::fromSpec(paint.source.color).toWorking());
    case Dither::SourceKind::gradient:
      return paint.source.gradient->shadeRunFloat(out, x, y, count);
  }
}

// The threshold of one pixel as an offset centred on 0, within half a step.
float ditherOffset(DitherMode mode, std::int32_t x, std::int32_t y) noexcept {
  switch (mode) {
    case DitherMode::none:
      return 0;
    case DitherMode::ordered:
      // The constant is 31.5/64, the middle of the range 0..63, so offsets run from -0.4921875 to
      // 0.4921875.
      return float(orderedDitherValue(x, y)) / 64.0f - 0.4921875f;
    case DitherMode::noise:
      return float(noiseDitherEntry(x, y)) / 4096.0f - 0.4998779296875f;
  }
  return 0;
}

void shade(const Dither& paint, FloatBatch& out, std::int32_t x, std::int32_t y, std::size_t count) noexcept {
  shadeBase(paint, out, x, y, count);
  if (paint.mode == DitherMode::none) return;
  assert(paint.depth >= 1 && paint.depth <= 15);
  // The distance between neighbouring levels: 1/255 at depth 8, 1/3 at depth 2. Depth 0 would
  // divide by 0.
  const float step = 1.0f / float((1u << paint.depth) - 1);
  for (std::size_t i = 0; i < batch_size; ++i) {
    // Added in 64 bits because x + i could overflow. The cast back wraps without breaking the
    // pattern, since its periods 8 and 64 divide 2^32.
    const float offset = ditherOffset(paint.mode, std::int32_t(x + std::int64_t(i)), y) * step;
    for (Plane<float>& plane : out.planes) plane[i] = std::fmax(std::fmin(plane[i] + offset, 1.0f), 0.0f);
  }
}

}  // namespace

void Dither::shadeBatch(FloatBatch& out, std::int32_t x, std::int32_t y) const noexcept {
  shade(*this, out, x, y, batch_size);
}

void Dither::shadeRun(FloatBatch& out, std::int32_t x, std::int32_t y, std::size_t count) const noexcept {
  shade(*this, out, x, y, count);
}

// Bits of x and of x XOR y interleaved, lowest bits most significant.
unsigned orderedDitherValue(std::int32_t x, std::int32_t y) noexcept {
  const std::uint32_t u = std::uint32_t(x);
  const std::uint32_t v = u ^ std::uint32_t(y);
  // Only the low three bits count, hence the period of 8. At (1, 0) both u and v are 1, giving 32
  // + 16 = 48; at (0, 1) only v is 1, giving 32.
  return (v & 1) << 5 | (u & 1) << 4 | (v >> 1 & 1) << 3 | (u >> 1 & 1) << 2 | (v >> 2 & 1) << 1 | (u >> 2 & 1);
}

unsigned noiseDitherEntry(std::int32_t x, std::int32_t y) noexcept {
  // The unsigned conversion wraps negative coordinates: -1 lands in column 63, where a signed
  // remainder would give -1.
  const std::uint32_t column = std::uint32_t(x) % noise_size;
  const std::uint32_t row = std::uint32_t(y) % noise_size;
  return dither_noise[column * noise_size + row];
}

}  // namespace nimbrel::raster
