// Separated block mosaics: quadrant and sextant patterns as blocks with a
// gap around each, sized in whole pixels from the glyph.

#include <algorithm>

#include "font/sprite/Blocks.h"

namespace nimbrel::font::sprite {

namespace {

std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

struct Span {
  std::int64_t start, end;
};

// The gap unit comes from the width alone and serves both directions.
std::int64_t gapUnit(std::int64_t w) { return std::max<std::int64_t>(1, w / 12); }

// Two blocks with a margin g0 outside and 2·g0 plus the odd pixel between.
void halves(std::int64_t size, std::int64_t g0, Span out[2]) {
  const std::int64_t odd = size % 2;
  const std::int64_t part = floorDiv(size - 4 * g0 - odd, 2);
  out[0] = {g0, g0 + part};
  out[1] = {3 * g0 + part + odd, 3 * g0 + 2 * part + odd};
}

void fillBlocks(Canvas& canvas, std::uint32_t mask, const Span columns[2], const Span* rows, std::uint32_t bits) {
  for (std::uint32_t bit = 0; bit < bits; ++bit) {
    if (!(mask >> bit & 1)) continue;
    const Span& c = columns[bit % 2];
    const Span& r = rows[bit / 2];
    canvas.fill(std::min(c.start, c.end), std::min(r.start, r.end), std::max(c.start, c.end),
                std::max(r.start, r.end));
  }
}

}  // namespace

Result<void> drawSeparatedQuadrant(std::uint32_t codepoint, Canvas& canvas, std::uint32_t width,
                                   std::uint32_t height, Metrics) noexcept {
  const std::int64_t g0 = gapUnit(width);
  Span columns[2], rows[2];
  halves(width, g0, columns);
  halves(height, g0, rows);
  fillBlocks(canvas, codepoint - 0x1CC20, columns, rows, 4);
  return {};
}

Result<void> drawSeparatedSextant(std::uint32_t codepoint, Canvas& canvas, std::uint32_t width,
                                  std::uint32_t height, Metrics) noexcept {
  const std::int64_t h = height;
  const std::int64_t g0 = gapUnit(width);
  Span columns[2];
  halves(width, g0, columns);
  const std::int64_t gap = 2 * g0 + (h % 3 == 2 ? 1 : 0);
  const std::int64_t inner = h - 2 * g0 - 2 * gap;
  const std::int64_t outer_row = floorDiv(inner, 3);
  // The middle row takes the remainder.
  const std::int64_t middle_row = inner - 2 * outer_row;
  const Span rows[3] = {
      {g0, g0 + outer_row},
      {g0 + outer_row + gap, g0 + outer_row + gap + middle_row},
      {g0 + outer_row + 2 * gap + middle_row, g0 + 2 * outer_row + 2 * gap + middle_row},
  };
  fillBlocks(canvas, codepoint - 0x1CE50, columns, rows, 6);
  return {};
}

}  // namespace nimbrel::font::sprite
