/*
 * Reads a modifier name with an optional side. parse splits the text at the first underscore, has
 * modifier turn the word into a Modifier, and then matches the side; a word or side it does not
 * know gives InvalidMod.
 */
#include "input/SidedModifier.h"

#include <bit>

#include "input/ModifierWords.h"

namespace nimbrel::input {

namespace {

// The four binding modifiers come first in Mods, in the order of Modifier.
static_assert(Mods::shift == 1 << int(SidedModifier::Modifier::shift) &&
              Mods::super == 1 << int(SidedModifier::Modifier::super));

std::optional<SidedModifier::Modifier> modifier(std::string_view word) {
  const std::optional<Mods::Bit> bit = modifierOfWord(word);
  if (!bit || *bit > Mods::super) return std::nullopt;  // the lock keys
  // The bit's position is the enum value: super is 1 << 3, so countr_zero gives 3, which is
  // Modifier::super.
  return SidedModifier::Modifier(std::countr_zero(unsigned(*bit)));
}

}  // namespace

Result<SidedModifier> SidedModifier::parse(std::string_view text) noexcept {
  // The first underscore decides, so "left_caps_lock" splits into "left" and "caps_lock", and
  // modifier then rejects the lock key.
  const std::size_t underscore = text.find('_');
  const std::string_view side = underscore == std::string_view::npos ? "" : text.substr(0, underscore);
  const std::string_view word = underscore == std::string_view::npos ? text : text.substr(underscore + 1);

  SidedModifier result;
  const std::optional<Modifier> mod = modifier(word);
  if (!mod) return fail(Error::InvalidMod);
  result.mod = *mod;
  if (side == "left") {
    result.side = Mods::Side::left;
  } else if (side == "right") {
    result.side = Mods::Side::right;
  } else if (!side.empty()) {
    return fail(Error::InvalidMod);
  }
  return result;
}

}  // namespace nimbrel::input
