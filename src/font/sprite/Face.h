#pragma once

// The sprite face: the routine behind each drawing identity, and the render
// step that draws a sprite for the grid's cell size, trims it to its ink and
// copies it into the grayscale atlas.

#include <cstdint>

#include "base/Allocator.h"
#include "base/Error.h"
#include "font/Atlas.h"
#include "font/Glyph.h"
#include "font/Metrics.h"
#include "font/sprite/Canvas.h"
#include "font/sprite/DrawFunction.h"

namespace nimbrel::font::sprite {

// Draws the code point (which picks the variant of a range) into a canvas
// for a glyph `width` wide (the cell width times its span) and `height`
// (the cell height) high.
using DrawFn = Result<void> (*)(std::uint32_t codepoint, Canvas& canvas, std::uint32_t width, std::uint32_t height,
                                Metrics metrics) noexcept;

// Null for the families this face does not draw yet; they render empty.
[[nodiscard]] DrawFn routine(DrawFunction function) noexcept;

// The glyph of a sprite code point spanning `span` cells (2 and 3 widen it,
// anything else is one cell); the empty glyph for a value that is no sprite.
// The canvas errors, the routine's and the atlas's pass through, and then
// nothing of the glyph is in the atlas.
[[nodiscard]] Result<Glyph> renderGlyph(Allocator& allocator, Atlas& atlas, std::uint32_t codepoint,
                                        const Metrics& metrics, std::uint8_t span = 1) noexcept;

// The render step with a given routine.
[[nodiscard]] Result<Glyph> renderWith(Allocator& allocator, Atlas& atlas, DrawFn draw, std::uint32_t codepoint,
                                       const Metrics& metrics, std::uint8_t span) noexcept;

}  // namespace nimbrel::font::sprite
