#pragma once

// One font at one size, as the font system uses it: glyph lookup, the rule
// that tells colour (emoji) glyphs from text glyphs, the family name, and
// the face's measurements. The collection entry that holds a face owns it.
// A face takes no lock of its own beyond its font's; its owners serialise
// replacing its font.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/Error.h"
#include "config/FontVariation.h"
#include "font/DesiredSize.h"
#include "font/FaceMetrics.h"
#include "font/opentype/SvgIndex.h"
#include "platform/fonts/Font.h"
#include "platform/fonts/FontSystem.h"
#include "platform/fonts/FontTable.h"

namespace nimbrel::font {

namespace discovery {
// An axis tag (as a big-endian number) and its value.
using Variation = platform::fonts::Variation;
}  // namespace discovery

class Face {
 public:
  // What the face knows of its colour glyphs.
  struct ColorState {
    // Every glyph is a colour bitmap: an 'sbix' table, or a 'CBDT' with its
    // 'CBLC', both not empty.
    bool sbix = false;
    // The font has a 'COLR' table, whose glyphs with layers or a paint are colour.
    bool colr = false;
    // The glyphs drawn from SVG documents; svg_table holds its records.
    std::optional<opentype::SvgIndex> svg{};
    std::optional<platform::fonts::FontTable> svg_table{};
  };

  // Takes `font`, which is at the size's pixels, and reads its colour
  // tables when it has colour glyphs. On failure the font stays the
  // caller's. InvalidSVGTable for an 'SVG ' table with a short header or a
  // version other than 0; OutOfMemory.
  [[nodiscard]] static Result<Face> initFromFont(platform::fonts::Font&& font, DesiredSize size) noexcept;
  // A face of font bytes, which are not copied and must outlive the face.
  // FontInitFailure for bytes that are no font; OutOfMemory; InvalidSVGTable.
  [[nodiscard]] static Result<Face> initFromMemory(platform::fonts::FontSystem& system,
                                                   std::span<const std::byte> data, DesiredSize size) noexcept;

  // Puts a copy of the font at another size in place; on failure the face
  // stays as it was. OutOfMemory, InvalidSVGTable.
  [[nodiscard]] Result<void> setSize(DesiredSize size) noexcept;
  // The same with axis values applied; an empty list changes nothing.
  [[nodiscard]] Result<void> setVariations(std::span<const discovery::Variation> variations) noexcept;
  // The same with settings as the configuration gives them.
  [[nodiscard]] Result<void> setVariations(std::span<const config::FontVariation> variations) noexcept;

  std::optional<std::uint16_t> glyphIndex(std::uint32_t codepoint) const noexcept;
  bool isColorGlyph(std::uint16_t glyph) const noexcept;
  // Whether the glyph is drawn in its own colours: colour bitmaps and plain
  // colour layers. SVG documents and colour paint graphs are drawn from
  // their outlines, as text.
  bool drawsInColor(std::uint16_t glyph) const noexcept;
  // The family name, copied into `buffer`. OutOfMemory when it does not fit.
  [[nodiscard]] Result<std::string_view> familyName(std::span<char> buffer) const noexcept;
  // Problems with the tables are logged, and the table is then not used.
  FaceMetrics getMetrics() const noexcept;

  platform::fonts::Font font;
  // The stroke width for drawing the face emboldened, on synthetic bold faces.
  std::optional<double> synthetic_bold;
  std::optional<ColorState> color;
  DesiredSize size;
  // Shaped with the configured font features only, without the shaper's
  // default ones.
  bool no_default_features = false;

 private:
  Face(platform::fonts::Font&& font, std::optional<ColorState>&& color, DesiredSize size) noexcept
      : font(std::move(font)), color(std::move(color)), size(size) {}
  // Takes the font and colour state of `other`, built for `size`.
  void replaceFont(Face&& other) noexcept;
};

}  // namespace nimbrel::font
