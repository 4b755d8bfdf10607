#pragma once

// Fills the bold, italic and bold_italic lists that loading left empty, from
// a regular face: with a synthetic face where the configuration allows one
// and it can be made, else with an alias that draws the style as another.

#include "base/Error.h"
#include "config/FlagSets.h"
#include "font/Collection.h"

namespace nimbrel::font {

// Does nothing while the regular list is empty or no style list is.
// DefaultUnavailable when no regular face can be the base: a face
// qualifies when it has no colour glyphs, or has a glyph for "A"; faces that
// fail to load are warned of and passed over. The errors of adding.
[[nodiscard]] Result<void> completeStyles(Collection& collection, config::FontSyntheticStyle synthetic) noexcept;

}  // namespace nimbrel::font
