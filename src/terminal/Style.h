#pragma once

// The visual style of a cell: three colours and the flags. Cells hold an id of
// their style in their page's style set; id 0 is the default (all-zero) style,
// which is never stored.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "terminal/Cell.h"
#include "terminal/ColorSet.h"

namespace nimbrel::terminal {

// How bold text is coloured, when configured: a colour of its own, or the
// bright variant of the first eight palette colours.
struct BoldColor {
  enum class Kind : std::uint8_t { color, bright };
  Kind kind = Kind::bright;
  Rgb color{};  // for Kind::color
};

struct Style {
  struct Color {
    enum class Tag : std::uint8_t { none, palette, rgb };

    Tag tag = Tag::none;
    std::uint8_t palette = 0;  // meaningful for Tag::palette only
    Rgb rgb{};                 // meaningful for Tag::rgb only

    static constexpr Color fromPalette(std::uint8_t index) { return {Tag::palette, index, {}}; }
    static constexpr Color fromRgb(Rgb color) { return {Tag::rgb, 0, color}; }

    // 0 for none, the index for palette, red | green << 8 | blue << 16 for
    // RGB. Written as selections rather than a switch: styles are hashed and
    // compared for every SGR sequence, with tags that change at random.
    constexpr std::uint32_t packedValue() const {
      const std::uint32_t word = payload();
      const std::uint32_t value = tag == Tag::rgb ? word >> 8 : 0;
      return tag == Tag::palette ? word & 0xFF : value;
    }

    constexpr bool operator==(const Color& other) const {
      if (tag != other.tag) return false;
      // The bytes of the payload this tag uses.
      const std::uint32_t used = tag == Tag::rgb ? 0xFFFFFF00u : tag == Tag::palette ? 0xFFu : 0u;
      return ((payload() ^ other.payload()) & used) == 0;
    }

   private:
    // The index in the lowest byte, red, green and blue above it: read as one
    // word where that is allowed.
    constexpr std::uint32_t payload() const {
      if consteval {
        return palette | (std::uint32_t{rgb.r} << 8) | (std::uint32_t{rgb.g} << 16) | (std::uint32_t{rgb.b} << 24);
      } else {
        std::uint32_t word = 0;
        std::memcpy(&word, reinterpret_cast<const std::byte*>(this) + offsetof(Color, palette), sizeof word);
        return word;
      }
    }
  };

  enum class Underline : std::uint8_t { none, single, double_, curly, dotted, dashed };

  enum class Flag : std::uint16_t {
    bold = 1 << 0,
    italic = 1 << 1,
    faint = 1 << 2,
    blink = 1 << 3,
    inverse = 1 << 4,
    invisible = 1 << 5,
    strikethrough = 1 << 6,
    overline = 1 << 7,
  };

  // Bits 0-7 the flags above, 8-10 the underline kind, 11-15 zero.
  struct Flags {
    using UnderlineBits = WordField<8, 3>;

    std::uint16_t bits = 0;

    constexpr bool has(Flag flag) const { return (bits & std::uint16_t(flag)) != 0; }
    constexpr void set(Flag flag, bool on) {
      bits = on ? std::uint16_t(bits | std::uint16_t(flag)) : std::uint16_t(bits & ~std::uint16_t(flag));
    }
    constexpr Underline underline() const { return Underline(UnderlineBits::get(bits)); }
    constexpr void setUnderline(Underline kind) {
      bits = std::uint16_t(UnderlineBits::set(bits, std::uint64_t(kind)));
    }

    constexpr bool operator==(const Flags&) const = default;
  };

  Color fg_color;
  Color bg_color;
  Color underline_color;
  Flags flags;

  // As `*this == Style{}`: a colour equals none by its tag alone. Read
  // without a branch, for every SGR sequence.
  constexpr bool isDefault() const {
    const unsigned tags = unsigned(fg_color.tag) | unsigned(bg_color.tag) | unsigned(underline_color.tag);
    return (tags | flags.bits) == 0;
  }

  // The background `cell` shows with this style: the cell's own colour when
  // its content is one, else the style's; none for neither.
  std::optional<Rgb> bgColor(const Cell& cell, const Palette& palette) const noexcept;
  // The colour text of this style is drawn in, bold text taking `bold` into
  // account.
  Rgb fgColor(Rgb default_foreground, const Palette& palette, const std::optional<BoldColor>& bold) const noexcept;

  constexpr bool operator==(const Style&) const = default;

  std::uint64_t hash() const;
};

// Color::payload reads the index and the three channels as one word.
static_assert(std::endian::native == std::endian::little && offsetof(Style::Color, rgb) == 2 &&
              sizeof(Style::Color) == 5);

// What the style set needs to know about its values.
struct StyleSetContext {
  using Value = Style;
  // A set item is 36 bytes at 4-byte alignment; the page's capacity arithmetic counts on it.
  static constexpr std::size_t item_size = 36;
  static constexpr std::size_t item_alignment = 4;

  std::uint64_t hash(const std::byte*, const Style& style) const { return style.hash(); }
  bool equal(const std::byte*, const Style& stored, const std::byte*, const Style& value) const {
    return stored == value;
  }
  // Styles own nothing outside their item.
  void giveBack(std::byte*, const Style&) const {}
};

}  // namespace nimbrel::terminal
