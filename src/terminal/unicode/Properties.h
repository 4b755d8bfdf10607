#pragma once

// What printing and measuring need to know about a code point (cell width,
// grapheme class, emoji variation sequence, emoji presentation, general
// category, East Asian Width) and whether a grapheme cluster boundary lies
// between two code points. Both come from compiled-in tables built from
// Unicode 17.0 data.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace nimbrel::terminal::unicode {

// Class of a code point for grapheme cluster breaking.
enum class GraphemeClass : std::uint8_t {
  other,                  // controls included: printing never sees them
  prepend,
  regional_indicator,
  spacing_mark,
  l,                      // Hangul leading consonant
  v,                      // Hangul vowel
  t,                      // Hangul trailing consonant
  lv,
  lvt,
  zwj,                    // U+200D
  zwnj,                   // U+200C
  extended_pictographic,  // and not an emoji modifier base
  emoji_modifier_base,    // also extended pictographic
  emoji_modifier,         // U+1F3FB to U+1F3FF
  extend,                 // other than zwnj, emoji_modifier and linker
  linker,                 // Indic conjunct linker (virama)
  consonant,              // Indic conjunct consonant
};

inline constexpr unsigned graphemeClassCount = unsigned(GraphemeClass::consonant) + 1;

// The Unicode General_Category values, in their standard order.
enum class GeneralCategory : std::uint8_t {
  Lu, Ll, Lt, Lm, Lo, Mn, Mc, Me, Nd, Nl, No, Pc, Pd, Ps, Pe,
  Pi, Pf, Po, Sm, Sc, Sk, So, Zs, Zl, Zp, Cc, Cf, Cs, Co, Cn,
};

enum class EastAsianWidth : std::uint8_t { neutral, fullwidth, halfwidth, wide, narrow, ambiguous };

// The 32-bit property word of a code point.
struct Properties {
  static constexpr std::uint32_t widthMask = 0x3;
  static constexpr std::uint32_t nonWideningBit = 1 << 2;
  static constexpr unsigned graphemeClassShift = 3;
  static constexpr std::uint32_t graphemeClassMask = 0x1f << graphemeClassShift;
  static constexpr std::uint32_t emojiVsBaseBit = 1 << 8;
  static constexpr std::uint32_t emojiPresentationBit = 1 << 9;
  static constexpr unsigned generalCategoryShift = 10;
  static constexpr std::uint32_t generalCategoryMask = 0x1f << generalCategoryShift;
  static constexpr unsigned eastAsianWidthShift = 15;
  static constexpr std::uint32_t eastAsianWidthMask = 0x7 << eastAsianWidthShift;

  std::uint32_t word = 0;

  // Code points above U+10FFFF are no characters; they get the properties
  // of an unassigned code point (width 1, class other, category Cn, no
  // flags) so that a stray value never reads outside the tables.
  static Properties get(char32_t codepoint);

  // Cells the code point takes on its own: 0, 1 or 2.
  constexpr unsigned width() const { return word & widthMask; }

  // Joining a cluster, the code point never makes it two cells wide.
  constexpr bool nonWidening() const { return (word & nonWideningBit) != 0; }

  constexpr GraphemeClass graphemeClass() const {
    return GraphemeClass((word & graphemeClassMask) >> graphemeClassShift);
  }

  // The code point has an emoji variation sequence (U+FE0E/U+FE0F apply).
  constexpr bool emojiVsBase() const { return (word & emojiVsBaseBit) != 0; }

  // Shown as an emoji unless a variation selector asks for text
  // (Emoji_Presentation).
  constexpr bool emojiPresentation() const { return (word & emojiPresentationBit) != 0; }

  constexpr GeneralCategory generalCategory() const {
    return GeneralCategory((word & generalCategoryMask) >> generalCategoryShift);
  }

  constexpr EastAsianWidth eastAsianWidth() const {
    return EastAsianWidth((word & eastAsianWidthMask) >> eastAsianWidthShift);
  }

  constexpr bool operator==(const Properties&) const = default;
};

// How many code points from the start of `text` take two cells each: a run
// of wide text measured with the table lookups inlined.
std::size_t wideRunLength(std::span<const char32_t> text);

// Carried from one code point pair of a cluster to the next.
enum class BreakState : std::uint8_t {
  none,
  odd_regional_indicator,  // after an odd number of regional indicators
  emoji_sequence,          // an extended pictographic followed by extenders
  conjunct_consonant,      // inside an Indic conjunct after its consonant
  conjunct_linker,         // inside an Indic conjunct after a linker
};

// True when a cluster boundary lies between `prev` and `next`; updates
// `state`. Start a cluster with BreakState::none and feed its pairs in order.
bool graphemeBreak(char32_t prev, char32_t next, BreakState& state);

// The answer graphemeBreak gives for `prev` and `next` in every state; none
// when the state decides. For most pairs a caller need not read the cluster
// before `prev` to know whether `next` joins it.
std::optional<bool> graphemeBreakInEveryState(char32_t prev, char32_t next);

}  // namespace nimbrel::terminal::unicode
