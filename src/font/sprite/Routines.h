#pragma once

// The drawing routines of the sprite face, each of the DrawFn shape.

#include <cstdint>

#include "base/Error.h"
#include "font/Metrics.h"
#include "font/sprite/Canvas.h"

namespace nimbrel::font::sprite {

#define NIMBREL_SPRITE_ROUTINE(name)                                                                   \
  [[nodiscard]] Result<void> name(std::uint32_t codepoint, Canvas& canvas, std::uint32_t width, \
                                  std::uint32_t height, Metrics metrics) noexcept;

NIMBREL_SPRITE_ROUTINE(drawUnderline)
NIMBREL_SPRITE_ROUTINE(drawUnderlineDouble)
NIMBREL_SPRITE_ROUTINE(drawUnderlineDotted)
NIMBREL_SPRITE_ROUTINE(drawUnderlineDashed)
NIMBREL_SPRITE_ROUTINE(drawUnderlineCurly)
NIMBREL_SPRITE_ROUTINE(drawStrikethrough)
NIMBREL_SPRITE_ROUTINE(drawOverline)
NIMBREL_SPRITE_ROUTINE(drawCursorRect)
NIMBREL_SPRITE_ROUTINE(drawCursorHollowRect)
NIMBREL_SPRITE_ROUTINE(drawCursorBar)
NIMBREL_SPRITE_ROUTINE(drawCursorUnderline)
NIMBREL_SPRITE_ROUTINE(drawHorizontalWithVerticalStroke)
NIMBREL_SPRITE_ROUTINE(drawLineWithEdgeCorner)
NIMBREL_SPRITE_ROUTINE(drawVerticalWithEdgeBar)
NIMBREL_SPRITE_ROUTINE(drawBranch)
NIMBREL_SPRITE_ROUTINE(drawPowerline)
NIMBREL_SPRITE_ROUTINE(drawCornerTriangle)
NIMBREL_SPRITE_ROUTINE(drawOutlinedCornerTriangle)
NIMBREL_SPRITE_ROUTINE(drawJustifiedCircle)
NIMBREL_SPRITE_ROUTINE(drawTwoHalfCircles)
NIMBREL_SPRITE_ROUTINE(drawCircleSegment)
NIMBREL_SPRITE_ROUTINE(drawHalfEllipse)

#undef NIMBREL_SPRITE_ROUTINE

// An anti-aliased opaque triangle in cell coordinates.
[[nodiscard]] Result<void> fillTriangle(Canvas& canvas, double x0, double y0, double x1, double y1, double x2,
                                        double y2) noexcept;

// Quarter q (0 upper left, 1 upper right, 2 lower left, 3 lower right) of
// the ellipse with radii (rx, ry) whose bounding box starts (ox, oy) before
// the cell, all in units of the sprite's w and h, stroked a line wide and
// kept to the cell.
[[nodiscard]] Result<void> strokeEllipseQuarter(Canvas& canvas, double w, double h, const Metrics& metrics,
                                                std::uint8_t q, double ox, double oy, double rx, double ry) noexcept;

}  // namespace nimbrel::font::sprite
