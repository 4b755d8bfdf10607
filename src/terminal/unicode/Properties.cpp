/*
 * Finds a code point's property word through three compiled-in tables and decides grapheme cluster
 * breaks from the classes in those words. The break rules are written once, in decideBreak, and
 * evaluated at compile time into two tables: one indexed by both classes and the state, for
 * walking a text pair by pair, and one indexed by the classes alone, for answers that hold in
 * every state. Nothing is carried between calls but the caller's BreakState.
 */
#include "terminal/unicode/Properties.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace nimbrel::terminal::unicode {
namespace {

#include "terminal/unicode/PropertyTables.inc"

// Stage 1 is indexed by bits 8-20 and so covers U+0000 to U+1FFFFF; the
// generator gives everything above U+10FFFF the word of an unassigned code
// point, and larger values are clamped into that range.
static_assert(stage1.size() == 8192);
static_assert(stage2.size() % 256 == 0);
constexpr char32_t firstNonCodepoint = 0x110000;

// Stage 1 holds the start of a 256-entry block of stage 2, not a block number, so the low byte is
// simply added. For U+0915 this reads stage1[0x09], adds 0x15 and uses the stage 2 entry found
// there as the index of the word in stage 3.
constexpr Properties lookup(char32_t codepoint) {
  const char32_t c = std::min(codepoint, firstNonCodepoint);
  return Properties{stage3[stage2[stage1[c >> 8] + (c & 0xff)]]};
}

using enum GraphemeClass;
using enum BreakState;

// Relies on conjunct_linker staying the last enumerator.
constexpr unsigned breakStateCount = unsigned(conjunct_linker) + 1;

template <class... Classes>
constexpr bool isAny(GraphemeClass c, Classes... options) {
  return ((c == options) || ...);
}

constexpr bool isPictographic(GraphemeClass c) { return isAny(c, extended_pictographic, emoji_modifier_base); }
constexpr bool isConjunctExtender(GraphemeClass c) { return isAny(c, zwj, extend, linker); }
constexpr bool isExtender(GraphemeClass c) { return isConjunctExtender(c) || c == zwnj; }

constexpr bool isHangulJoin(GraphemeClass a, GraphemeClass b) {
  return (a == l && isAny(b, l, v, lv, lvt)) || (isAny(a, v, lv) && isAny(b, v, t)) ||
         (isAny(a, t, lvt) && b == t);
}

// State after an extender joins the cluster.
constexpr BreakState stateAfterExtender(GraphemeClass a, GraphemeClass b, BreakState s) {
  if (isPictographic(a)) return emoji_sequence;
  const bool inConjunct = s == conjunct_consonant || s == conjunct_linker;
  // A consonant opens a conjunct whatever the state was, so a consonant that has just joined can
  // start the next link. ZWNJ ends the conjunct; a linker once seen is remembered over other
  // extenders: in U+0915 U+094D U+200D the state is conjunct_linker after both pairs.
  if (a == consonant || (inConjunct && isConjunctExtender(a))) {
    if (b == zwnj) return none;
    if (b == linker) return conjunct_linker;
    return s == conjunct_linker && a != consonant ? conjunct_linker : conjunct_consonant;
  }
  // ZWJ is absent from this list: a further extender after it ends the sequence, since only a
  // pictographic directly after the ZWJ joins.
  if (s == emoji_sequence && isAny(a, zwnj, emoji_modifier, extend, linker)) return emoji_sequence;
  return none;
}

// State carried across a boundary.
constexpr BreakState stateAfterBoundary(GraphemeClass a, GraphemeClass b, BreakState s) {
  const bool emojiGoesOn =
      (isPictographic(a) && isPictographic(b)) || (a == extended_pictographic && b == emoji_modifier);
  if (s == emoji_sequence && emojiGoesOn) return s;
  if ((s == conjunct_consonant || s == conjunct_linker) && a == consonant && b == consonant) return s;
  return none;
}

struct BreakDecision {
  bool boundary;
  BreakState state;
};

// The break rules in order; the first that matches decides.
constexpr BreakDecision decideBreak(GraphemeClass a, GraphemeClass b, BreakState s) {
  constexpr auto join = [](BreakState next) { return BreakDecision{false, next}; };
  if (a == prepend) return join(none);
  if (b == spacing_mark) return join(none);
  if (isHangulJoin(a, b)) return join(none);
  // The first pair of indicators joins; the next one breaks and clears the state, so U+1F1E6
  // U+1F1E7 U+1F1E8 U+1F1E9 splits into two clusters of two.
  if (a == regional_indicator && b == regional_indicator) {
    return s == odd_regional_indicator ? BreakDecision{true, none} : join(odd_regional_indicator);
  }
  if (a == emoji_modifier_base && b == emoji_modifier) return join(emoji_sequence);
  // The state goes back to none, yet a longer ZWJ sequence continues: the pictographic just joined
  // is `a` of the next pair and sets emoji_sequence again when an extender follows.
  if (s == emoji_sequence && a == zwj && isPictographic(b)) return join(none);
  if (s == conjunct_linker && isConjunctExtender(a) && b == consonant) return join(none);
  if (isExtender(b)) return join(stateAfterExtender(a, b, s));
  return {true, stateAfterBoundary(a, b, s)};
}

// Three bits for the state, five for `a` and five for `b`, which makes 8192 entries. A ninth state
// or a 33rd class would make entries overlap or run past the end.
constexpr std::size_t breakIndex(GraphemeClass a, GraphemeClass b, BreakState s) {
  return std::size_t(a) * 8 + std::size_t(b) * 256 + std::size_t(s);
}

// Entry: bit 0 the boundary, bits 1-3 the new state.
constexpr auto breakTable = [] {
  std::array<std::uint8_t, 8192> table{};
  for (unsigned a = 0; a < graphemeClassCount; ++a) {
    for (unsigned b = 0; b < graphemeClassCount; ++b) {
      for (unsigned s = 0; s < breakStateCount; ++s) {
        const auto decision = decideBreak(GraphemeClass(a), GraphemeClass(b), BreakState(s));
        table[breakIndex(GraphemeClass(a), GraphemeClass(b), BreakState(s))] =
            std::uint8_t(unsigned(decision.boundary) | unsigned(decision.state) << 1);
      }
    }
  }
  return table;
}();

// Per pair of classes: whether every state breaks, none does, or it depends.
enum class PairBreak : std::uint8_t { never, always, by_state };

// Counts in how many of the five states a pair breaks. Two regional indicators break in one state
// only, so their entry is by_state.
constexpr auto pairBreakTable = [] {
  std::array<PairBreak, graphemeClassCount * graphemeClassCount> table{};
  for (unsigned a = 0; a < graphemeClassCount; ++a) {
    for (unsigned b = 0; b < graphemeClassCount; ++b) {
      unsigned breaking = 0;
      for (unsigned s = 0; s < breakStateCount; ++s) {
        breaking += unsigned(decideBreak(GraphemeClass(a), GraphemeClass(b), BreakState(s)).boundary);
      }
      table[a * graphemeClassCount + b] = breaking == 0                 ? PairBreak::never
                                          : breaking == breakStateCount ? PairBreak::always
                                                                        : PairBreak::by_state;
    }
  }
  return table;
}();

constexpr bool breakStep(char32_t prev, char32_t next, BreakState& state) {
  const std::uint8_t entry =
      breakTable[breakIndex(lookup(prev).graphemeClass(), lookup(next).graphemeClass(), state)];
  state = BreakState(entry >> 1);
  return (entry & 1) != 0;
}

// Bit i set: a boundary between text[i] and text[i + 1].
constexpr unsigned boundaryMask(std::u32string_view text) {
  // One bit per pair, so the text may hold at most 33 code points.
  unsigned mask = 0;
  BreakState state = none;
  for (std::size_t i = 1; i < text.size(); ++i) mask |= unsigned(breakStep(text[i - 1], text[i], state)) << (i - 1);
  return mask;
}

// Evaluated while compiling, through the generated tables and breakTable together, so a change to
// data or rules that alters one of these results stops the build.
static_assert(boundaryMask(U"e\u0301") == 0);
static_assert(boundaryMask(U"\U0001F469\u200D\U0001F4BB") == 0);
static_assert(boundaryMask(U"\U0001F1E6\U0001F1E7\U0001F1E8") == 0b10);
static_assert(boundaryMask(U"\U0001F44D\U0001F3FB") == 0);
static_assert(boundaryMask(U"\u2764\U0001F3FB") == 0b1);
static_assert(boundaryMask(U"\u0915\u094D\u0937") == 0);
static_assert(boundaryMask(U"\u0915\u200C\u0937") == 0b10);
static_assert(boundaryMask(U"\u1100\u1161\u11A8") == 0);

}  // namespace

Properties Properties::get(char32_t codepoint) { return lookup(codepoint); }

std::size_t wideRunLength(std::span<const char32_t> text) {
  std::size_t length = 0;
  while (length < text.size() && lookup(text[length]).width() == 2) ++length;
  return length;
}

bool graphemeBreak(char32_t prev, char32_t next, BreakState& state) { return breakStep(prev, next, state); }

std::optional<bool> graphemeBreakInEveryState(char32_t prev, char32_t next) {
  switch (pairBreakTable[unsigned(lookup(prev).graphemeClass()) * graphemeClassCount +
                         unsigned(lookup(next).graphemeClass())]) {
    case PairBreak::never:
      return false;
    case PairBreak::always:
      return true;
    case PairBreak::by_state:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace nimbrel::terminal::unicode
