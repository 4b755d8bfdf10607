/*
 * Deep-copies a binding set into an arena. Set::clone walks both maps and puts a copy of each
 * entry; cloneValue copies a value's actions and, for a leader, calls Set::clone again, so nested
 * sets follow at any depth. A failed step returns its error through TRY, and the caller gets no
 * set.
 */
#include <utility>
#include <variant>

#include "base/Arena.h"
#include "input/CommandAction.h"
#include "input/Set.h"

namespace nimbrel::input::Binding {

namespace {

Result<Set::Value> cloneValue(const Set::Value& value, config::Arena& arena) noexcept {
  if (const auto* leader = std::get_if<Set::Leader>(&value)) {
    Set nested = TRY(leader->set->clone(arena));
    return Set::Leader{TRY(arena.create<Set>(std::move(nested)))};
  }
  if (const auto* leaf = std::get_if<Set::Leaf>(&value)) {
    return Set::Leaf{TRY(cloneAction(leaf->action, arena)), leaf->flags};
  }
  const auto& chained = std::get<Set::LeafChained>(value);
  const std::span<Action> actions = TRY(arena.allocArray<Action>(chained.size));
  for (std::size_t i = 0; i < actions.size(); ++i) {
    new (&actions[i]) Action(TRY(cloneAction(chained.actions[i], arena)));
  }
  // Capacity equals size, so spare room in the original chain is not carried over.
  return Set::LeafChained{actions.data(), chained.size, chained.size, chained.flags};
}

}  // namespace

Result<Set> Set::clone(config::Arena& arena) const noexcept {
  Set copy(arena);
  TRY(copy.bindings_.reserve(arena, bindings_.size()));
  for (const Bindings::Entry& entry : bindings_.entries()) {
    const Value value = TRY(cloneValue(entry.value, arena));
    TRY(copy.bindings_.getOrPut(arena, entry.key, value));
  }
  // Copied rather than rebuilt from the bindings, because its contents depend on the order in
  // which those were put.
  TRY(copy.reverse_.reserve(arena, reverse_.size()));
  for (const Reverse::Entry& entry : reverse_.entries()) {
    const Action action = TRY(cloneAction(entry.key, arena));
    TRY(copy.reverse_.getOrPut(arena, action, entry.value));
  }
  return copy;
}

}  // namespace nimbrel::input::Binding
