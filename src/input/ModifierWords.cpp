/*
 * Finds a modifier word's bit by scanning a small table in which synonyms share a bit; an unknown
 * word gives nullopt.
 */
#include "input/ModifierWords.h"

#include <algorithm>
#include <array>

namespace nimbrel::input {

namespace {

struct ModifierWord {
  std::string_view word;
  Mods::Bit bit;
};

// The size must equal the number of rows: a larger one would add rows with an empty word, which an
// empty input would match.
constexpr std::array<ModifierWord, 11> modifier_words = {{
    {"shift", Mods::shift},
    {"ctrl", Mods::ctrl},
    {"control", Mods::ctrl},
    {"alt", Mods::alt},
    {"opt", Mods::alt},
    {"option", Mods::alt},
    {"super", Mods::super},
    {"cmd", Mods::super},
    {"command", Mods::super},
    {"caps_lock", Mods::caps_lock},
    {"num_lock", Mods::num_lock},
}};

}  // namespace

std::optional<Mods::Bit> modifierOfWord(std::string_view word) noexcept {
  const auto found = std::ranges::find(modifier_words, word, &ModifierWord::word);
  if (found == modifier_words.end()) return std::nullopt;
  return found->bit;
}

}  // namespace nimbrel::input
