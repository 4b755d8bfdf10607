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

#undef NIMBREL_SPRITE_ROUTINE

}  // namespace nimbrel::font::sprite
