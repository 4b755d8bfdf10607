#pragma once

// The block elements, mosaics, braille patterns and the legacy computing
// fractions, diagonals and fill patterns, each of the DrawFn shape, and the
// pieces they share.

#include <array>
#include <cstdint>
#include <span>

#include "base/Error.h"
#include "font/Metrics.h"
#include "font/sprite/Canvas.h"
#include "font/sprite/raster/Point.h"

namespace nimbrel::font::sprite {

#define NIMBREL_SPRITE_ROUTINE(name)                                                                   \
  [[nodiscard]] Result<void> name(std::uint32_t codepoint, Canvas& canvas, std::uint32_t width, \
                                  std::uint32_t height, Metrics metrics) noexcept;

NIMBREL_SPRITE_ROUTINE(drawBlockElement)
NIMBREL_SPRITE_ROUTINE(drawVerticalEighth)
NIMBREL_SPRITE_ROUTINE(drawHorizontalEighth)
NIMBREL_SPRITE_ROUTINE(drawEighthsAndShades)
NIMBREL_SPRITE_ROUTINE(drawSextant)
NIMBREL_SPRITE_ROUTINE(drawSmoothMosaic)
NIMBREL_SPRITE_ROUTINE(drawTriangleBlock)
NIMBREL_SPRITE_ROUTINE(drawBraille)
NIMBREL_SPRITE_ROUTINE(drawOctant)
NIMBREL_SPRITE_ROUTINE(drawSixteenthBlock)
NIMBREL_SPRITE_ROUTINE(drawLeftTwoThirdsBlock)
NIMBREL_SPRITE_ROUTINE(drawLeftOneThirdBlock)
NIMBREL_SPRITE_ROUTINE(drawSeparatedQuadrant)
NIMBREL_SPRITE_ROUTINE(drawSeparatedSextant)
NIMBREL_SPRITE_ROUTINE(drawEdgeMidpointDiagonals)
NIMBREL_SPRITE_ROUTINE(drawNegativeDiagonalCross)
NIMBREL_SPRITE_ROUTINE(drawNegativeMiddleRightToLowerCentre)
NIMBREL_SPRITE_ROUTINE(drawNegativeDiamond)
NIMBREL_SPRITE_ROUTINE(drawCornerDiagonals)
NIMBREL_SPRITE_ROUTINE(drawDiagonalHatch)
NIMBREL_SPRITE_ROUTINE(drawTriangularBlock)

#undef NIMBREL_SPRITE_ROUTINE

// The octant mask of U+1CD00 + i: every byte but the patterns other
// characters already draw (halves, quadrants, quarter rows and the like).
extern const std::array<std::uint8_t, 230> octantMasks;

enum class Edge : std::uint8_t { left, upper, right, lower };

// The opaque triangle on one cell edge with its apex at the cell's centre
// rounded to whole pixels. OutOfMemory from the fill.
[[nodiscard]] Result<void> drawEdgeTriangle(Canvas& canvas, const Metrics& metrics, Edge edge) noexcept;

// Squares about a quarter of the cell wide in bands about as tall; parity
// 1 is the inverse board.
void drawCheckerBoard(const Metrics& metrics, Canvas& canvas, std::uint32_t parity) noexcept;

// Shared drawing steps, in cell coordinates.
namespace shapes {

// The closed polygon through `points`, anti-aliased, with `alpha`.
[[nodiscard]] Result<void> fillPolygon(Canvas& canvas, std::span<const raster::Point> points,
                                       std::uint8_t alpha = 255) noexcept;
// One straight, butt-ended, anti-aliased line of the light box thickness.
[[nodiscard]] Result<void> strokeSegment(Canvas& canvas, const Metrics& metrics, raster::Point from,
                                         raster::Point to) noexcept;
// Keeps only the cell of the glyph: the padding is cut away.
void clipToCell(Canvas& canvas) noexcept;
// The negative of what is drawn, over the cell alone.
void invertCell(Canvas& canvas) noexcept;

}  // namespace shapes

// Named fraction codes for Canvas::fractionRect.
namespace fraction {
inline constexpr Fraction zero = 0, eighth = 4, quarter = 6, three_eighths = 7, half = 8, five_eighths = 9,
                          three_quarters = 10, seven_eighths = 11, third = 16, two_thirds = 18, whole = 23;
// k eighths, 0 to 8.
inline constexpr Fraction eighths[9] = {zero, eighth, quarter, three_eighths, half,
                                        five_eighths, three_quarters, seven_eighths, whole};
}  // namespace fraction

}  // namespace nimbrel::font::sprite
