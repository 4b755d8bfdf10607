/*
 * Keeps a set's forward map from triggers to values in step with its reverse map from actions to
 * triggers. putFlags writes both maps and records the trigger as chain parent; appendChain looks
 * that parent up again and turns its leaf into an owned list, or extends the list. Removing or
 * chaining a leaf goes through fixupReverseForAction, which repairs a reverse entry that named it.
 * Values are plain data, so releaseValue has to run before a leader or chain is dropped or
 * overwritten.
 */
#include "input/Set.h"

#include <algorithm>
#include <utility>

namespace nimbrel::input::Binding {

namespace {

// A chained list's first room, and how much it grows when full.
constexpr std::uint32_t first_chain_capacity = 3;
// Capacities run 3, 7, 13: from 3 it is 3 + 1 + 3, from 7 it is 7 + 3 + 3.
std::uint32_t grownChainCapacity(std::uint32_t capacity) { return capacity + capacity / 2 + 3; }

bool valuesEqual(const Set::Value& a, const Set::Value& b) {
  // Once the alternatives match, each std::get on b below is sure to succeed.
  if (a.index() != b.index()) return false;
  if (const auto* leader = std::get_if<Set::Leader>(&a)) return leader->set->eql(*std::get<Set::Leader>(b).set);
  if (const auto* leaf = std::get_if<Set::Leaf>(&a)) {
    const auto& other = std::get<Set::Leaf>(b);
    return leaf->flags == other.flags && leaf->action.eql(other.action);
  }
  const auto& chained = std::get<Set::LeafChained>(a);
  const auto& other = std::get<Set::LeafChained>(b);
  return chained.flags == other.flags &&
         std::ranges::equal(chained.list(), other.list(), [](const Action& x, const Action& y) { return x.eql(y); });
}

}  // namespace

Set::~Set() { clear(); }

// Exchanging leaves the source with empty maps and no chain parent but with its allocator, so its
// destructor has nothing to free. A plain move would leave the optional engaged.
Set::Set(Set&& other) noexcept
    : allocator_(other.allocator_),
      bindings_(std::exchange(other.bindings_, {})),
      reverse_(std::exchange(other.reverse_, {})),
      chain_parent_(std::exchange(other.chain_parent_, std::nullopt)) {}

Set& Set::operator=(Set&& other) noexcept {
  if (this != &other) {
    // Runs while allocator_ is still the old one, which must take the storage back, and empties
    // the maps as their move assignment requires.
    clear();
    allocator_ = other.allocator_;
    bindings_ = std::exchange(other.bindings_, {});
    reverse_ = std::exchange(other.reverse_, {});
    chain_parent_ = std::exchange(other.chain_parent_, std::nullopt);
  }
  return *this;
}

void Set::clear() noexcept {
  // The entries hold the pointers to nested sets and action lists, so these go before the map's
  // own storage.
  for (const Bindings::Entry& entry : bindings_.entries()) releaseValue(entry.value);
  bindings_.release(*allocator_);
  reverse_.release(*allocator_);
  chain_parent_.reset();
}

void Set::releaseValue(const Value& value) noexcept {
  if (const auto* leader = std::get_if<Leader>(&value)) allocator_->destroy(leader->set);
  if (const auto* chained = std::get_if<LeafChained>(&value)) {
    // The block is given back at its allocated size: a chain of two actions still occupies three.
    allocator_->freeArray(std::span(chained->actions, chained->capacity));
  }
}

const Set::Bindings::Entry* Set::get(const Trigger& trigger) const noexcept {
  const auto index = bindings_.find(trigger);
  return index ? &bindings_.entries()[*index] : nullptr;
}

std::optional<Trigger> Set::getTrigger(const Action& action) const noexcept {
  const auto index = reverse_.find(action);
  if (!index) return std::nullopt;
  return reverse_.entries()[*index].value;
}

std::optional<Trigger> Set::getPerformableTrigger(const Action& action) const noexcept {
  // Shift and the lock keys do not count, so a trigger held with Shift alone is passed over.
  constexpr std::uint16_t command_mods = Mods::ctrl | Mods::alt | Mods::super;
  std::optional<Trigger> found;
  for (const Bindings::Entry& entry : bindings_.entries()) {
    const Leaf* const leaf = std::get_if<Leaf>(&entry.value);
    if (leaf != nullptr && leaf->flags.performable && (entry.key.mods.bits & command_mods) != 0 &&
        leaf->action.eql(action)) {
      // The scan goes on after a match, so a later entry replaces an earlier one.
      found = entry.key;
    }
  }
  return found;
}

bool Set::eql(const Set& other) const noexcept {
  // Triggers are unique within a set, so equal sizes and a match for each entry here leave no room
  // for extras in the other.
  if (bindings_.size() != other.bindings_.size()) return false;
  for (const Bindings::Entry& entry : bindings_.entries()) {
    const Bindings::Entry* match = other.get(entry.key);
    if (match == nullptr || !valuesEqual(entry.value, match->value)) return false;
  }
  return true;
}

Result<void> Set::putFlags(const Trigger& trigger, const Action& action, Flags flags) noexcept {
  // The old parent may lie in a nested set that this call destroys; clearing it first also leaves
  // no parent if memory runs out.
  chain_parent_.reset();
  // Room in the reverse map first, so that running out of memory leaves the
  // trigger's old binding in place.
  if (!flags.performable && !reverse_.find(action)) TRY(reverse_.reserve(*allocator_, reverse_.size() + 1));
  const Leaf leaf{action, flags};
  const Bindings::Slot slot = TRY(bindings_.getOrPut(*allocator_, trigger, leaf));
  chain_parent_ = ChainParent{nullptr, trigger};
  if (slot.found) {
    Value& value = bindings_.entries()[slot.index].value;
    if (std::holds_alternative<Leaf>(value)) {
      // The reverse entry that named this trigger named its old action.
      if (!flags.performable) {
        for (std::size_t i = 0; i < reverse_.size(); ++i) {
          if (reverse_.entries()[i].value.eql(trigger)) {
            reverse_.swapRemove(i);
            break;
          }
        }
      }
    } else {
      releaseValue(value);
    }
    // getOrPut does not overwrite an existing entry, so the new leaf is stored here, after the old
    // value has been released.
    value = leaf;
  }
  if (flags.performable) return {};
  const auto mapped = reverse_.getOrPut(*allocator_, action, trigger);
  if (!mapped) {
    removeBinding(trigger);
    chain_parent_.reset();
    return fail(mapped.error());
  }
  // An action already mapped keeps its old trigger in getOrPut. Binding new_tab to ctrl+t and then
  // ctrl+n leaves both bindings, with the reverse entry naming ctrl+n.
  reverse_.entries()[mapped->index].value = trigger;
  return {};
}

void Set::remove(const Trigger& trigger) noexcept {
  chain_parent_.reset();
  const auto index = bindings_.find(trigger);
  if (!index) return;
  // A copy, because swapRemove overwrites this entry. The leaf must be gone before the fixup,
  // whose scan could otherwise pick it again.
  const Bindings::Entry removed = bindings_.entries()[*index];
  bindings_.swapRemove(*index);
  if (const auto* leaf = std::get_if<Leaf>(&removed.value)) {
    fixupReverseForAction(leaf->action, removed.key);
  } else {
    releaseValue(removed.value);
  }
}

void Set::removeBinding(const Trigger& trigger) noexcept {
  if (const auto index = bindings_.find(trigger)) bindings_.swapRemove(*index);
}

Result<void> Set::appendChain(const Action& action) noexcept {
  if (!chain_parent_) return fail(Error::NoChainParent);
  // The list and the reverse repair belong to the set that holds the parent, which may be a nested
  // one.
  Set& holder = chain_parent_->set == nullptr ? *this : *chain_parent_->set;
  const auto index = holder.bindings_.find(chain_parent_->trigger);
  if (!index) return fail(Error::NoChainParent);
  Bindings::Entry& entry = holder.bindings_.entries()[*index];

  if (const auto* leaf = std::get_if<Leaf>(&entry.value)) {
    const Leaf first = *leaf;
    // Allocated before the entry changes, so OutOfMemory leaves the single leaf intact.
    const std::span<Action> list = TRY(holder.allocator_->allocArray<Action>(first_chain_capacity));
    list[0] = first.action;
    list[1] = action;
    entry.value = LeafChained{list.data(), 2, first_chain_capacity, first.flags};
    // A chain is no single-action shortcut.
    holder.fixupReverseForAction(first.action, entry.key);
    return {};
  }
  auto* chained = std::get_if<LeafChained>(&entry.value);
  if (chained == nullptr) return fail(Error::NoChainParent);
  if (chained->size == chained->capacity) {
    const std::uint32_t capacity = grownChainCapacity(chained->capacity);
    const std::span<Action> grown = TRY(holder.allocator_->allocArray<Action>(capacity));
    std::ranges::copy(chained->list(), grown.begin());
    // The old list is freed only after its actions are copied; if the allocation above fails, the
    // chain stays as it was.
    holder.allocator_->freeArray(std::span(chained->actions, chained->capacity));
    chained->actions = grown.data();
    chained->capacity = capacity;
  }
  chained->actions[chained->size++] = action;
  return {};
}

void Set::fixupReverseForAction(const Action& action, const Trigger& trigger) noexcept {
  const auto index = reverse_.find(action);
  // Another trigger may already stand for this action, and then its entry must stay.
  if (!index || !reverse_.entries()[*index].value.eql(trigger)) return;
  for (const Bindings::Entry& entry : bindings_.entries()) {
    const auto* leaf = std::get_if<Leaf>(&entry.value);
    if (leaf != nullptr && leaf->action.eql(action)) {
      reverse_.entries()[*index].value = entry.key;
      return;
    }
  }
  reverse_.swapRemove(*index);
}

}  // namespace nimbrel::input::Binding
