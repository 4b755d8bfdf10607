#pragma once

// The glyphs a grid has rendered: one per face, glyph, cell width, the
// thickening asked for and the width it was constrained to, with the atlas
// that holds its pixels.

#include <cstdint>

#include "font/CollectionIndex.h"
#include "font/Glyph.h"
#include "font/SlotMap.h"

namespace nimbrel::font {

struct GlyphKey {
  CollectionIndex index = CollectionIndex::sprite();
  // For a special face, the code point.
  std::uint32_t glyph = 0;
  std::uint8_t cell_width = 1;
  bool thicken = false;
  std::uint8_t thicken_strength = 255;
  std::uint8_t constraint_width = 1;
  friend bool operator==(const GlyphKey&, const GlyphKey&) = default;
};

struct GlyphKeyHash {
  std::uint64_t operator()(const GlyphKey& key) const noexcept;
};

struct CachedGlyph {
  Glyph glyph;
  // In the colour atlas, else in the grayscale one.
  bool color = false;
};

using GlyphCache = SlotMap<GlyphKey, CachedGlyph, GlyphKeyHash>;

}  // namespace nimbrel::font
