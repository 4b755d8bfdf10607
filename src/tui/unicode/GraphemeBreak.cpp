#include "tui/unicode/GraphemeBreak.h"

#include <array>
#include <cstddef>

namespace nimbrel::tui::unicode {

namespace {

using enum GraphemeClass;
using enum BreakState;

constexpr unsigned breakStateCount = 8;

template <class... Classes>
constexpr bool isAny(GraphemeClass c, Classes... options) {
  return ((c == options) || ...);
}

// Grapheme_Cluster_Break=Extend; and the Indic conjunct rule's Extend, taken
// as ZWJ and every Extend but ZWNJ and the linkers.
constexpr bool isExtend(GraphemeClass c) { return isAny(c, extend, zwnj, linker); }
constexpr bool isConjunctExtend(GraphemeClass c) { return isAny(c, extend, zwj); }
constexpr bool isConjunctState(BreakState s) { return s == conjunct || s == conjunct_linked; }

// What the code points up to and including `a` leave for the next pair.
constexpr BreakState stateAfter(GraphemeClass a, BreakState s) {
  if (a == regional_indicator) return s == odd_regional_indicators ? none : odd_regional_indicators;
  if (a == extended_pictographic) return emoji;
  if (a == consonant) return conjunct;
  if (s == emoji && isExtend(a)) return emoji;
  if (isConjunctState(s) && a == linker) return conjunct_linked;
  if (isConjunctState(s) && isConjunctExtend(a)) return s;
  return none;
}

// The rules in the annex's order; the first that applies decides.
constexpr bool isBoundary(GraphemeClass a, GraphemeClass b, BreakState s) {
  if (a == cr && b == lf) return false;                                    // GB3
  if (isAny(a, control, cr, lf) || isAny(b, control, cr, lf)) return true;  // GB4, GB5
  if (a == l && isAny(b, l, v, lv, lvt)) return false;                     // GB6
  if (isAny(a, lv, v) && isAny(b, v, t)) return false;                     // GB7
  if (isAny(a, lvt, t) && b == t) return false;                            // GB8
  if (isExtend(b) || b == zwj) return false;                               // GB9
  if (b == spacing_mark) return false;                                     // GB9a
  if (a == prepend) return false;                                          // GB9b
  const bool linked = s == conjunct_linked || (s == conjunct && a == linker);
  if (b == consonant && (isConjunctExtend(a) || a == linker) && linked) return false;  // GB9c
  if (a == zwj && b == extended_pictographic && s == emoji) return false;              // GB11
  // GB12, GB13: regional indicators pair up.
  if (a == regional_indicator && b == regional_indicator) return s == odd_regional_indicators;
  return true;  // GB999
}

constexpr std::size_t index(GraphemeClass a, GraphemeClass b, BreakState s) {
  return (std::size_t(a) * graphemeClassCount + std::size_t(b)) * breakStateCount + std::size_t(s);
}

// Entry: bit 0 the boundary, bits 1 to 3 the next state.
constexpr auto table = [] {
  std::array<std::uint8_t, graphemeClassCount * graphemeClassCount * breakStateCount> entries{};
  for (unsigned a = 0; a < graphemeClassCount; ++a) {
    for (unsigned b = 0; b < graphemeClassCount; ++b) {
      for (unsigned s = 0; s <= unsigned(conjunct_linked); ++s) {
        const GraphemeClass previous = GraphemeClass(a);
        const GraphemeClass next = GraphemeClass(b);
        const BreakState state = BreakState(s);
        entries[index(previous, next, state)] =
            std::uint8_t(unsigned(isBoundary(previous, next, state)) | unsigned(stateAfter(previous, state)) << 1);
      }
    }
  }
  return entries;
}();

}  // namespace

BreakDecision graphemeBreak(GraphemeClass previous, GraphemeClass next, BreakState state) noexcept {
  const std::uint8_t entry = table[index(previous, next, state)];
  return {(entry & 1) != 0, BreakState(entry >> 1)};
}

}  // namespace nimbrel::tui::unicode
