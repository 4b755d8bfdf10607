#pragma once

// Where an atlas's pixels can have changed between two looks at it. Every
// glyph is written into a rectangle reserved on top of the skyline, which
// rises there to the rectangle's bottom; so whatever was written between two
// looks lies, column by column, between the skyline seen first and the one
// seen later.

#include <optional>
#include <span>

#include "font/Atlas.h"

namespace nimbrel::renderer {

// The smallest rectangle holding every pixel between the skylines `before`
// and `after` of one atlas (each covering the same columns, `after` nowhere
// below `before`); none when they are the same outline.
std::optional<font::Atlas::Region> areaBetween(std::span<const font::Atlas::Node> before,
                                               std::span<const font::Atlas::Node> after) noexcept;

}  // namespace nimbrel::renderer
