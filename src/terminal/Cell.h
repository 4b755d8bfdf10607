#pragma once

// A page cell: one 64-bit word. Fields sit at fixed bit positions (never
// bit-fields, whose order the compiler chooses), so a row of cells is copied
// or cleared as plain memory.

#include <cstdint>
#include <type_traits>

namespace nimbrel::terminal {

// A field of `width` bits starting at bit `shift` of a 64-bit word.
template <unsigned shift, unsigned width>
struct WordField {
  static_assert(width > 0 && shift + width <= 64);
  static constexpr std::uint64_t mask = (~std::uint64_t{0} >> (64 - width)) << shift;
  static constexpr unsigned first_bit = shift;

  static constexpr std::uint64_t get(std::uint64_t word) { return (word & mask) >> shift; }
  static constexpr std::uint64_t set(std::uint64_t word, std::uint64_t value) {
    return (word & ~mask) | ((value << shift) & mask);
  }
};

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;

  constexpr bool operator==(const Rgb&) const = default;
};

class Cell {
 public:
  enum class ContentTag : std::uint8_t { codepoint, codepoint_grapheme, bg_color_palette, bg_color_rgb };
  enum class Wide : std::uint8_t { narrow, wide, spacer_tail, spacer_head };

  using ContentTagBits = WordField<0, 2>;
  using CodepointBits = WordField<2, 21>;
  using PaletteBits = WordField<2, 8>;
  using RedBits = WordField<2, 8>;
  using GreenBits = WordField<10, 8>;
  using BlueBits = WordField<18, 8>;
  using StyleIdBits = WordField<26, 16>;
  using WideBits = WordField<42, 2>;
  using ProtectedBits = WordField<44, 1>;
  using HyperlinkBits = WordField<45, 1>;
  using SemanticContentBits = WordField<46, 2>;

  std::uint64_t word = 0;

  constexpr ContentTag contentTag() const { return ContentTag(ContentTagBits::get(word)); }
  constexpr void setContentTag(ContentTag tag) { put<ContentTagBits>(std::uint64_t(tag)); }

  // For the two code point tags; 0 is an empty cell.
  constexpr char32_t codepoint() const { return char32_t(CodepointBits::get(word)); }
  constexpr void setCodepoint(char32_t codepoint) { put<CodepointBits>(codepoint); }

  // For bg_color_palette.
  constexpr std::uint8_t colorPalette() const { return std::uint8_t(PaletteBits::get(word)); }
  constexpr void setColorPalette(std::uint8_t index) { put<PaletteBits>(index); }

  // For bg_color_rgb.
  constexpr Rgb colorRgb() const {
    return {std::uint8_t(RedBits::get(word)), std::uint8_t(GreenBits::get(word)),
            std::uint8_t(BlueBits::get(word))};
  }
  constexpr void setColorRgb(Rgb color) {
    put<RedBits>(color.r);
    put<GreenBits>(color.g);
    put<BlueBits>(color.b);
  }

  constexpr std::uint16_t styleId() const { return std::uint16_t(StyleIdBits::get(word)); }
  constexpr void setStyleId(std::uint16_t id) { put<StyleIdBits>(id); }

  constexpr Wide wide() const { return Wide(WideBits::get(word)); }
  constexpr void setWide(Wide wide) { put<WideBits>(std::uint64_t(wide)); }

  // Protected from selective erase.
  constexpr bool isProtected() const { return ProtectedBits::get(word) != 0; }
  constexpr void setProtected(bool on) { put<ProtectedBits>(on); }

  // The cell has an entry in the page's hyperlink map.
  constexpr bool hyperlink() const { return HyperlinkBits::get(word) != 0; }
  constexpr void setHyperlink(bool on) { put<HyperlinkBits>(on); }

  constexpr std::uint8_t semanticContent() const { return std::uint8_t(SemanticContentBits::get(word)); }
  constexpr void setSemanticContent(std::uint8_t kind) { put<SemanticContentBits>(kind); }

  constexpr bool hasText() const {
    const ContentTag tag = contentTag();
    return (tag == ContentTag::codepoint || tag == ContentTag::codepoint_grapheme) && codepoint() != 0;
  }

  constexpr bool operator==(const Cell&) const = default;

 private:
  template <class Field>
  constexpr void put(std::uint64_t value) {
    word = Field::set(word, value);
  }
};

static_assert(sizeof(Cell) == 8 && std::is_trivially_copyable_v<Cell>);

}  // namespace nimbrel::terminal
