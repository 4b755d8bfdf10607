#pragma once

// The grapheme cluster break class of a code point: the Grapheme_Cluster_Break
// property of Unicode 17.0, with Extend split into what the Indic conjunct
// rule needs, and Extended_Pictographic.

#include <cstdint>

namespace nimbrel::tui::unicode {

enum class GraphemeClass : std::uint8_t {
  other,
  cr,
  lf,
  control,  // other C0 and C1 controls, separators, format characters
  prepend,
  regional_indicator,
  spacing_mark,
  l,  // Hangul syllable parts
  v,
  t,
  lv,
  lvt,
  extend,  // including the emoji modifiers
  zwnj,    // U+200C: extends, but ends an Indic conjunct
  zwj,     // U+200D
  extended_pictographic,
  linker,     // Indic conjunct linker (virama); extends
  consonant,  // Indic conjunct consonant
};

inline constexpr unsigned graphemeClassCount = unsigned(GraphemeClass::consonant) + 1;

[[nodiscard]] GraphemeClass graphemeClass(char32_t codepoint) noexcept;

}  // namespace nimbrel::tui::unicode
