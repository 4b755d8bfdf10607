#pragma once

// Whether an extended grapheme cluster boundary lies between two code points,
// by the rules of Unicode Standard Annex #29 (Unicode 17.0).

#include <cstdint>

#include "tui/unicode/GraphemeClass.h"

namespace nimbrel::tui::unicode {

// What the rules need to know of the code points before the first of a pair;
// a text starts with `none`.
enum class BreakState : std::uint8_t {
  none,
  odd_regional_indicators,  // an odd number of regional indicators
  emoji,                    // an extended pictographic and extenders
  conjunct,                 // an Indic conjunct consonant and extenders
  conjunct_linked,          // the same with a linker among the extenders
};

struct BreakDecision {
  bool boundary;
  BreakState state;  // for the pair that starts with `next`
};

[[nodiscard]] BreakDecision graphemeBreak(GraphemeClass previous, GraphemeClass next, BreakState state) noexcept;

}  // namespace nimbrel::tui::unicode
