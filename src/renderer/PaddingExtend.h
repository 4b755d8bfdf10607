#pragma once

// Whether an edge row's backgrounds may be stretched into the window
// padding beside it.

#include <span>

#include "terminal/Cell.h"
#include "terminal/ColorSet.h"
#include "terminal/Row.h"
#include "terminal/Style.h"

namespace nimbrel::renderer {

// True for a row the stretch would look wrong on: a prompt row, a row with
// any cell on the default background, and a row with a powerline glyph,
// whose shape would be smeared across the padding. `styles` holds one style
// per cell.
bool rowNeverExtendBg(const terminal::Row& row, std::span<const terminal::Cell> cells,
                      std::span<const terminal::Style> styles, const terminal::Palette& palette,
                      terminal::Rgb default_background) noexcept;

}  // namespace nimbrel::renderer
