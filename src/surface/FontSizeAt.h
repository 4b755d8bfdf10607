#pragma once

// The size a surface asks the font grid set for: points held to what a grid
// can be built at, and the dots per inch of the content scale.

#include "font/DesiredSize.h"

namespace nimbrel::surface {

// `points` held to 1 to 255; 1 for a size that is no number at all.
float heldFontSize(float points) noexcept;
// `points` at 72 dpi times each scale; 72 where that is out of range.
font::DesiredSize fontSizeAt(float points, float scale_x, float scale_y) noexcept;

}  // namespace nimbrel::surface
