/*
 * Builds faces from fonts and answers which of their glyphs are colour. Every way to make or
 * change a face ends in initFromFont, which reads the colour tables afresh, so the colour state
 * belongs to the font beside it. Changes build a complete new face first and only then swap it in
 * through replaceFont.
 */
#include "font/Face.h"

#include "base/GrowableArray.h"
#include "font/opentype/Tag.h"

namespace nimbrel::font {

namespace {

bool hasTable(const platform::fonts::Font& font, std::uint32_t tag) {
  const std::optional<std::size_t> length = font.tableLength(tag);
  return length && *length > 0;
}

Result<std::optional<Face::ColorState>> readColorState(const platform::fonts::Font& font) {
  // Fonts without colour glyphs skip the tables, so a malformed 'SVG ' table cannot fail them.
  if (!font.traits().color) return std::nullopt;
  Face::ColorState state{
      .sbix = hasTable(font, opentype::tag("sbix")) ||
              (hasTable(font, opentype::tag("CBDT")) && hasTable(font, opentype::tag("CBLC"))),
      .colr = hasTable(font, opentype::tag("COLR")),
  };
  std::optional<platform::fonts::FontTable> svg = TRY(font.copyTable(opentype::tag("SVG "), heapAllocator()));
  if (svg) {
    state.svg = TRY(opentype::SvgIndex::init(svg->bytes()));
    // The index refers to records in the table, so both are kept together; without an index the
    // copy is dropped.
    if (state.svg) state.svg_table = std::move(svg);
  }
  return state;
}

}  // namespace

Result<Face> Face::initFromFont(platform::fonts::Font&& font, DesiredSize size) noexcept {
  // Read before the font is moved from, so that on failure the caller still has it.
  std::optional<ColorState> color = TRY(readColorState(font));
  return Face(std::move(font), std::move(color), size);
}

Result<Face> Face::initFromMemory(platform::fonts::FontSystem& system, std::span<const std::byte> data,
                                  DesiredSize size) noexcept {
  return initFromFont(TRY(platform::fonts::Font::open(system, data, 0, size.pixels())), size);
}

Result<void> Face::setSize(DesiredSize new_size) noexcept {
  replaceFont(TRY(initFromFont(TRY(font.copyWithSize(new_size.pixels())), new_size)));
  return {};
}

Result<void> Face::setVariations(std::span<const discovery::Variation> variations) noexcept {
  if (variations.empty()) return {};
  replaceFont(TRY(initFromFont(TRY(font.copyWithVariations(variations)), size)));
  return {};
}

Result<void> Face::setVariations(std::span<const config::FontVariation> variations) noexcept {
  if (variations.empty()) return {};
  GrowableArray<discovery::Variation> settings;
  // TRY returns only from the lambda, so the release below runs on failure too.
  auto result = [&]() -> Result<void> {
    TRY(settings.reserve(heapAllocator(), variations.size()));
    for (const config::FontVariation& variation : variations) {
      TRY(settings.append(heapAllocator(), {variation.id, variation.value}));
    }
    return setVariations(settings.items());
  }();
  settings.release(heapAllocator());
  return result;
}

// Leaves synthetic_bold and no_default_features as they are.
void Face::replaceFont(Face&& other) noexcept {
  font = std::move(other.font);
  color = std::move(other.color);
  size = other.size;
}

std::optional<std::uint16_t> Face::glyphIndex(std::uint32_t codepoint) const noexcept {
  return font.glyphForCodepoint(codepoint);
}

// Bitmap tables settle it for the whole font; SVG and layers are asked glyph by glyph.
bool Face::isColorGlyph(std::uint16_t glyph) const noexcept {
  if (!color) return false;
  if (color->sbix) return true;
  if (color->svg && color->svg->contains(glyph)) return true;
  return color->colr && font.hasColorLayers(glyph);
}

// Narrower than isColorGlyph: a glyph found only in the SVG index is a colour glyph there but
// gives false here.
bool Face::drawsInColor(std::uint16_t glyph) const noexcept {
  if (!color) return false;
  return color->sbix || (color->colr && font.hasPlainColorLayers(glyph));
}

Result<std::string_view> Face::familyName(std::span<char> buffer) const noexcept {
  return font.familyName(buffer);
}

}  // namespace nimbrel::font
