#pragma once

// A grid's collection, filled from its key: each style's configured
// families as discovery finds them, the missing styles completed
// (synthesised or aliased), the fonts carried in the core, then the colour
// emoji font. The regular list's first face is the primary face.

#include "base/Allocator.h"
#include "base/Error.h"
#include "config/FlagSets.h"
#include "font/Collection.h"
#include "font/GridKey.h"
#include "platform/fonts/FontCatalog.h"

namespace nimbrel::font {

// The collection at the key's size, with the key's metric modifiers, which
// must outlive it as its requests' variations must. `synthetic` says which
// styles may be synthesised. Configured families that are not installed
// are warned of and skipped. DefaultUnavailable when styles need
// completing and no configured regular face can be their base (one that
// has no colour glyphs, or a glyph for "A"); the errors of discovery,
// naming, adding and making faces. Everything made for a failed load is
// released.
[[nodiscard]] Result<Collection> loadCollection(Allocator& allocator, platform::fonts::FontCatalog& catalog,
                                                const GridKey& key, config::FontSyntheticStyle synthetic) noexcept;

}  // namespace nimbrel::font
