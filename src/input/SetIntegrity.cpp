/*
 * Finds the first broken invariant of a binding set and describes it. checkIntegrity and
 * checkNested call each other, so every nested set goes through the same checks, and each level
 * adds "nested: " to the message. The maps come first because the chain parent check looks a
 * trigger up through them.
 */
#include "input/SetIntegrity.h"

#include <algorithm>

namespace nimbrel::input::Binding {

namespace {

// Whether `target` is `set` or nested in it at any depth.
bool owns(const Set& set, const Set* target) {
  if (&set == target) return true;
  return std::ranges::any_of(set.bindings(), [&](const Set::Bindings::Entry& entry) {
    const auto* leader = std::get_if<Set::Leader>(&entry.value);
    return leader != nullptr && owns(*leader->set, target);
  });
}

std::optional<std::string> checkChainParent(const Set& set) {
  const auto& parent = set.chainParent();
  if (!parent) return std::nullopt;
  // A null set in the chain parent means the set being checked itself.
  const Set& holder = parent->set == nullptr ? set : *parent->set;
  // Runs before the lookup: owns compares the holder's address only, so the holder is not read
  // until it is found in the tree.
  if (!owns(set, &holder)) return "the chain parent names a set this set does not hold";
  const Set::Bindings::Entry* entry = holder.get(parent->trigger);
  if (entry == nullptr || std::holds_alternative<Set::Leader>(entry->value)) {
    return "the chain parent names no leaf";
  }
  return std::nullopt;
}

std::optional<std::string> checkNested(const Set& set) {
  for (const Set::Bindings::Entry& entry : set.bindings()) {
    if (const auto* leader = std::get_if<Set::Leader>(&entry.value)) {
      if (leader->set->empty()) return "a leader holds an empty set";
      if (auto broken = checkIntegrity(*leader->set)) return "nested: " + *broken;
    }
    if (const auto* chained = std::get_if<Set::LeafChained>(&entry.value)) {
      // A single action belongs in a Leaf, so a chain starts at two.
      if (chained->size < 2 || chained->size > chained->capacity) return "a chain of fewer than two actions";
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> checkIntegrity(const Set& set) {
  if (!set.mapsConsistent()) return "a map's index or stored hashes are wrong";
  if (auto broken = checkNested(set)) return broken;
  return checkChainParent(set);
}

}  // namespace nimbrel::input::Binding
