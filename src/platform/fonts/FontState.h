#pragma once

// What a Font holds, shared by the files that implement it.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>

#include "base/AllocatedText.h"
#include "platform/fonts/Font.h"

namespace nimbrel::platform::fonts {

struct Box {
  double x_min, y_min, x_max, y_max;
};

struct Font::State {
  explicit State(FontSystem* system) : system(system) {}

  FontSystem* system;
  FT_Face face = nullptr;
  // Where the face came from, to open it again for copies: a file's path,
  // or the caller's bytes.
  std::optional<AllocatedText> path;
  std::span<const std::byte> data;
  std::uint32_t index = 0;
  double pixels = 0;
  double shear = 0;
  std::uint32_t units_per_em = 0;
  // For a font without outlines: pixels over the selected strike's.
  double strike_scale = 1;
  std::mutex mutex;
  // The glyph whose outline the face's slot holds as loaded, in font units
  // and unchanged since: a draw right after measuring the glyph (as every
  // new glyph is) loads it once. Whatever else loads or changes the slot
  // clears it.
  std::optional<FT_UInt> unscaled_outline;

  double scale() const { return units_per_em == 0 ? 0 : pixels / units_per_em; }
  bool holdsUnscaledOutline(FT_UInt glyph) const {
    return unscaled_outline == glyph && face->glyph->glyph_index == glyph;
  }

  std::optional<Box> glyphBox(FT_UInt glyph);
  std::optional<Box> strikeGlyphBox(FT_UInt glyph);
  void configure();
  std::size_t readAxes(std::span<VariationAxis> axes) const;
};

}  // namespace nimbrel::platform::fonts
