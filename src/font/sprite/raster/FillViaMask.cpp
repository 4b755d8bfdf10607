/*
 * Anti-aliased fill through a temporary mask drawn at four times the surface's size. The polygon's
 * spans are written into the mask at full value, each 4×4 block is averaged into one mask pixel,
 * and the pattern is then composited on the surface, row by row, through the shrunken mask. For a
 * bounded operator the mask covers just the polygon's extent; an unbounded one needs the whole
 * surface, because it also changes pixels with no coverage.
 */
#include <algorithm>
#include <cmath>

#include "font/sprite/raster/Fatal.h"
#include "font/sprite/raster/Fill.h"
#include "font/sprite/raster/Paint.h"
#include "font/sprite/raster/ScanlineWalk.h"

namespace nimbrel::raster {

namespace {

// The mask keeps the destination's packed alpha format; anything wider
// gets alpha8.
PixelFormat maskFormat(PixelFormat target) noexcept {
  return isWordFormat(target) ? PixelFormat::alpha8 : target;
}

// The largest alpha the format can hold: 1 for one bit, 15 for four bits, 255 for eight.
std::uint32_t fullValue(PixelFormat format) noexcept { return (1u << alphaBits(format)) - 1; }

// The value of one mask pixel in its own format (0..full).
unsigned valueAt(const Surface& mask, std::int32_t x, std::int32_t y, unsigned full) noexcept {
  // The loaded alpha is on a 0 to 255 scale whatever the format, so it is scaled back: 255 becomes
  // 15 when full is 15.
  return mask.getSpan(x, y, 1).loadPartial(0, 1).planes[alpha_plane][0] * full / 255;
}

paint::Operand sourceOf(const Pattern& pattern, std::int32_t x, std::int32_t y) noexcept {
  switch (pattern.kind) {
    case Pattern::Kind::pixel:
      return paint::Operand::ofPixel(pattern.payload.pixel);
    case Pattern::Kind::gradient:
      return paint::Operand::ofGradient(*pattern.payload.gradient, x, y);
    case Pattern::Kind::dither:
      return paint::Operand::ofDither(pattern.payload.dither, x, y);
  }
  return paint::Operand::ofPixel({0, PixelFormat::abgr});
}

}  // namespace

Result<void> fillViaMask(Allocator& alloc, Surface& surface, const Pattern& pattern, Polygon& polygon, FillRule rule,
                         Operator op, bool precise) noexcept {
  const std::int32_t width = surface.width();
  const std::int32_t height = surface.height();
  if (!polygon.intersectsBox(width, height, sub_samples)) return {};
  const Polygon::Extent& extent = polygon.extent();
  // The last sample column, not one past it, so the mask size below adds 1.
  const std::int64_t xLimit = std::int64_t(sub_samples) * width - 1;
  const std::int64_t yLimit = std::int64_t(sub_samples) * height - 1;
  std::int64_t x0 = 0, x1 = xLimit, y0 = 0, y1 = yLimit;
  if (!isUnbounded(op)) {
    // Rounding to multiples of four lines mask blocks up with surface pixels. On a wide enough
    // surface, xMin = 5 and xMax = 9 give x0 = 4 and x1 = 12: nine columns that shrink to two
    // pixels, 1 and 2, covering samples 4 to 11.
    x0 = clampedBound<std::int64_t>(std::floor(extent.xMin / sub_samples) * sub_samples, 0, xLimit);
    x1 = clampedBound<std::int64_t>(std::ceil(extent.xMax / sub_samples) * sub_samples, 0, xLimit);
    y0 = clampedBound<std::int64_t>(std::floor(extent.yMin / sub_samples) * sub_samples, 0, yLimit);
    y1 = clampedBound<std::int64_t>(std::ceil(extent.yMax / sub_samples) * sub_samples, 0, yLimit);
  }
  // The sizes gain 1 below and must still fit a signed 32-bit integer.
  if (std::uint64_t(x1 - x0) >= 0x7fffffffu || std::uint64_t(y1 - y0) >= 0x7fffffffu) {
    fatal("invalid mask dimensions. this is a bug, please report it");
  }
  const auto maskWidth = std::int32_t(x1 - x0 + 1);
  const auto maskHeight = std::int32_t(y1 - y0 + 1);
  const PixelFormat format = maskFormat(surface.format());

  auto mask = Surface::init(alloc, format, maskWidth, maskHeight);
  if (!mask) return fail(mask.error());
  auto walk = ScanlineWalk::init(alloc, polygon);
  if (!walk) {
    mask->deinit(alloc);
    return fail(walk.error());
  }
  const Pixel full{fullValue(format), format};
  for (std::int32_t row = 0; row < maskHeight; ++row) {
    const auto ends = walk->spansAt(std::int32_t(y0) + row, rule);
    for (std::size_t i = 0; i + 1 < ends.size(); i += 2) {
      const std::int64_t start = std::max<std::int64_t>(ends[i].x - x0, 0);
      // Later pairs start further right, so nothing more in this row can reach the mask.
      if (start >= maskWidth) break;
      const std::int64_t end = std::min<std::int64_t>(ends[i + 1].x - x0, maskWidth);
      if (end > start) mask->fillSpan(std::int32_t(start), row, std::size_t(end - start), full);
    }
  }
  walk->release(alloc);

  // Shrunk in place: block (i, j) lands on pixel (i, j), which no later
  // block reads. A trailing partial block is dropped.
  const std::int32_t shrunkWidth = maskWidth / sub_samples;
  const std::int32_t shrunkHeight = maskHeight / sub_samples;
  for (std::int32_t j = 0; j < shrunkHeight; ++j) {
    for (std::int32_t i = 0; i < shrunkWidth; ++i) {
      unsigned sum = 0;
      for (std::int32_t dy = 0; dy < sub_samples; ++dy) {
        // Blocks still to come lie outside the pixels already overwritten, and this sum is
        // finished before its own block is written to.
        for (std::int32_t dx = 0; dx < sub_samples; ++dx) sum += valueAt(*mask, sub_samples * i + dx, sub_samples * j + dy, full.value);
      }
      // Shifting by 4 divides by the 16 samples and rounds down: eight full samples of 255 give
      // 2040 >> 4 = 127.
      mask->fillSpan(i, j, 1, Pixel{sum >> 4, format});
    }
  }

  // Exact divisions, as x0 and y0 are multiples of four unless clamped to the last sample.
  const auto px = std::int32_t(x0 / sub_samples);
  const auto py = std::int32_t(y0 / sub_samples);
  for (std::int32_t j = 0; j < shrunkHeight && py + j < height; ++j) {
    const std::int32_t len = std::min(shrunkWidth, width - px);
    if (len <= 0) break;
    const PixelSpan target = surface.getSpan(px, py + j, std::size_t(len));
    const PixelSpan coverage = mask->getSpan(0, j, std::size_t(len));
    // The first step scales the pattern by the mask's coverage; the second applies the operator
    // between the surface and that result. Coverage therefore acts on the source before the
    // operator sees it.
    const paint::Step steps[] = {
        {sourceOf(pattern, px, py + j), paint::Operand::ofSpan(coverage), Operator::dst_in},
        {paint::Operand::implicit(), paint::Operand::implicit(), op},
    };
    paint::run(target, steps, precise);
  }
  mask->deinit(alloc);
  return {};
}

}  // namespace nimbrel::raster
