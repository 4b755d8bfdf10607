#pragma once

// One font at an exact pixel size: a FreeType face opened from a file or
// from bytes, answering what the font system asks of a platform font. The
// size stays the double it was asked for, and measurements are the font's
// units times pixels per em over units per em, from its tables and its
// unhinted outlines. A font without outlines (colour bitmap fonts) takes the
// strike nearest the size and scales the strike's measures to it.
//
// A FreeType face is not safe to use from two threads, and grids are shared
// by renderer threads: every call on a Font takes its lock.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "platform/fonts/FontSystem.h"
#include "platform/fonts/FontTable.h"

struct hb_font_t;

namespace nimbrel::platform::fonts {

// A variation axis value: the axis tag's four bytes read big-endian
// ("wght" is 0x77676874) and the value in the axis's own units.
struct Variation {
  std::uint32_t id = 0;
  double value = 0;
};

struct VariationAxis {
  std::uint32_t tag = 0;
  double minimum = 0;
  double default_value = 0;
  double maximum = 0;
  double value = 0;  // this font's
};

// y grows upwards from the baseline.
struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  friend bool operator==(const Rect&, const Rect&) = default;
};

// A glyph drawn into a bitmap: the point (x, y) of the glyph at the font's
// size lands on ((x - origin_x) * scale_x + offset_x, (y - origin_y) *
// scale_y + offset_y) of the bitmap, counted in pixels from its bottom-left
// corner; the bitmap's first row in memory is its top row.
struct GlyphDrawing {
  std::span<std::uint8_t> pixels;  // width × height × (4 if color else 1), zeroed
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // Premultiplied BGRA, in the glyph's own colours where it has them, else
  // white; otherwise coverage.
  bool color = false;
  double origin_x = 0;
  double origin_y = 0;
  double scale_x = 1;
  double scale_y = 1;
  double offset_x = 0;
  double offset_y = 0;
  // Outlines grow by this many of the font's pixels before they are placed
  // (synthetic bold), then by `thicken` of the bitmap's pixels.
  double embolden = 0;
  double thicken = 0;
};

struct Traits {
  bool bold = false;
  bool italic = false;
  bool monospace = false;
  bool color = false;  // the font has colour glyphs of some kind
};

class Font {
 public:
  // The face `index` of the font file at `path`, at `pixels` per em.
  // FileNotFound, FontInitFailure, OutOfMemory.
  [[nodiscard]] static Result<Font> open(FontSystem& system, std::string_view path, std::uint32_t index,
                                         double pixels) noexcept;
  // The same from font bytes, which are not copied and must outlive the
  // font and every copy of it.
  [[nodiscard]] static Result<Font> open(FontSystem& system, std::span<const std::byte> data,
                                         std::uint32_t index, double pixels) noexcept;

  Font(Font&& other) noexcept;
  Font& operator=(Font&& other) noexcept;
  ~Font();

  // A new font of the same face with this font's variations, at another
  // size. OutOfMemory when it cannot be made.
  [[nodiscard]] Result<Font> copyWithSize(double pixels) const noexcept;
  // A new font of the same face and size with these axis values over this
  // font's. Tags the font has no axis for are ignored; a font without axes
  // gives an unchanged copy. OutOfMemory when it cannot be made.
  [[nodiscard]] Result<Font> copyWithVariations(std::span<const Variation> variations) const noexcept;
  // A new font of the same face, size and axis values whose glyphs lean:
  // x grows by `shear` times y. Its bounding rectangles come out sheared,
  // and whoever draws its glyphs applies the shear too. OutOfMemory.
  [[nodiscard]] Result<Font> copyWithShear(double shear) const noexcept;

  // Pixels per em, as asked for.
  double size() const noexcept;
  std::uint32_t unitsPerEm() const noexcept;
  std::uint32_t glyphCount() const noexcept;
  // How far glyphs lean (see copyWithShear); 0 for upright fonts.
  double shear() const noexcept;
  Traits traits() const noexcept;

  // The length of the table `tag`, nothing when the font has none.
  std::optional<std::size_t> tableLength(std::uint32_t tag) const noexcept;
  // A copy of the table `tag`, nothing when the font has none. OutOfMemory.
  [[nodiscard]] Result<std::optional<FontTable>> copyTable(std::uint32_t tag, Allocator& allocator) const noexcept;

  // The glyph of a code point in the font's Unicode map; nothing for a code
  // point it does not map, a surrogate or a value above U+10FFFF.
  std::optional<std::uint16_t> glyphForCodepoint(char32_t codepoint) const noexcept;

  // The horizontal advance of a glyph in pixels.
  double advance(std::uint16_t glyph) const noexcept;
  // The smallest rectangle around the glyphs' outlines (or bitmaps); glyphs
  // with nothing to draw add nothing, and none at all give the empty rectangle.
  Rect boundingRect(std::span<const std::uint16_t> glyphs) const noexcept;

  // The line metrics of the font's own choosing, in pixels: the ascent and
  // the descent both positive, and the leading.
  double ascent() const noexcept;
  double descent() const noexcept;
  double leading() const noexcept;
  // The top of the glyph of "H" and of "x"; 0 without it.
  double capHeight() const noexcept;
  double xHeight() const noexcept;

  // Draws an outline glyph as its unhinted outline (in colour, its plain
  // colour layers one over the other), a bitmap glyph (colour strikes)
  // resampled from its strike. A glyph that cannot be loaded draws
  // nothing. OutOfMemory.
  [[nodiscard]] Result<void> draw(std::uint16_t glyph, const GlyphDrawing& drawing) const noexcept;

  // Whether the glyph is drawn from colour layers (COLR).
  bool hasColorLayers(std::uint16_t glyph) const noexcept;
  // Whether those are plain layers, each an outline in one colour, which
  // draw() paints; not a paint graph (COLR version 1), which it cannot.
  bool hasPlainColorLayers(std::uint16_t glyph) const noexcept;

  // The family name copied into `buffer` as UTF-8 with a zero byte after
  // it: the typographic family name (name ID 16), else the family name
  // (ID 1), else FreeType's. OutOfMemory when it does not fit.
  [[nodiscard]] Result<std::string_view> familyName(std::span<char> buffer) const noexcept;
  // The name to show, copied as familyName does: the full name (name ID 4),
  // else FreeType's family and style names. OutOfMemory when it does not fit.
  [[nodiscard]] Result<std::string_view> fullName(std::span<char> buffer) const noexcept;

  // Fills `axes` with up to axes.size() of the font's variation axes, in the
  // font's order, and returns how many it has.
  std::size_t variationAxes(std::span<VariationAxis> axes) const noexcept;

  // A HarfBuzz font over this font's face at its size (positions in 64ths
  // of a pixel), or null when it cannot be made. It reads the face without
  // the font's lock, so it is only for a copy no other thread uses, and it
  // must be destroyed before the font.
  hb_font_t* harfBuzzFont() const noexcept;

 private:
  struct State;
  explicit Font(State* state) noexcept : state_(state) {}
  // Opens the face the state names, at `pixels`; the font owns the state
  // even when that fails.
  [[nodiscard]] static Result<Font> make(State* state, double pixels) noexcept;
  [[nodiscard]] Result<Font> reopen(double pixels) const noexcept;

  State* state_;  // null once moved from
};

}  // namespace nimbrel::platform::fonts
