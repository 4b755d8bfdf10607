#include "cli/ListKeybinds.h"

#include <bit>
#include <compare>
#include <cstdint>
#include <variant>

namespace nimbrel::cli::listKeybinds {

namespace {

using input::Binding::Trigger;
using input::Mods;

constexpr std::uint16_t bindingModifiers = Mods::shift | Mods::ctrl | Mods::alt | Mods::super;

int modifierCount(std::span<const Trigger> sequence) {
  int count = 0;
  for (const Trigger& trigger : sequence) count += std::popcount(unsigned(trigger.mods.bits & bindingModifiers));
  return count;
}

// Physical keys and code points compare by number alone, whatever their kind.
std::uint32_t keyNumber(const Trigger::Key& key) {
  struct Number {
    std::uint32_t operator()(input::Key physical) const { return std::uint32_t(physical); }
    std::uint32_t operator()(char32_t codepoint) const { return std::uint32_t(codepoint) & 0x1FFFFF; }
    std::uint32_t operator()(Trigger::CatchAll) const { return 2147483647; }
  };
  return std::visit(Number{}, key);
}

// Less when `a` sorts first. The sequences have the same length.
std::strong_ordering compareTriggers(std::span<const Trigger> a, std::span<const Trigger> b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].mods.bits != b[i].mods.bits) return b[i].mods.bits <=> a[i].mods.bits;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (const auto order = keyNumber(a[i].key) <=> keyNumber(b[i].key); order != 0) return order;
  }
  return std::strong_ordering::equal;
}

// Less when `a` sorts first, by the first rule that tells the items apart.
std::strong_ordering compare(const KeybindEntry& a, const KeybindEntry& b) {
  if (a.table.has_value() != b.table.has_value()) return a.table.has_value() <=> b.table.has_value();
  // std::string_view compares its bytes as unsigned characters.
  if (a.table && *a.table != *b.table) return *a.table <=> *b.table;
  if (a.triggers.size() != b.triggers.size()) return b.triggers.size() <=> a.triggers.size();
  if (const auto order = modifierCount(b.triggers) <=> modifierCount(a.triggers); order != 0) return order;
  return compareTriggers(a.triggers, b.triggers);
}

}  // namespace

bool lessThan(const KeybindEntry& a, const KeybindEntry& b) noexcept { return compare(a, b) < 0; }

}  // namespace nimbrel::cli::listKeybinds
