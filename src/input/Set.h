#pragma once

// A binding set: the keybindings of one key table, or the continuations of
// one key-sequence prefix. It maps triggers to what they do, and keeps a
// reverse map from an action to the trigger last bound to it by a plain
// (non-performable) leaf, which menus show as the action's shortcut.
//
// Everything a set owns (its maps, nested sets, chained action lists) comes
// from the allocator it was made with and goes back on destruction. Text
// parameters of its actions are not owned: they must outlive the set.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "base/Allocator.h"
#include "base/Error.h"
#include "input/Action.h"
#include "input/Flags.h"
#include "input/KeyEvent.h"
#include "input/OrderedHashMap.h"
#include "input/Trigger.h"

namespace nimbrel::config {
class Arena;
}

namespace nimbrel::input::Binding {

class SequenceIterator;

class Set {
 public:
  // The first trigger of a sequence: its continuations live in a nested set.
  struct Leader {
    Set* set;
  };
  struct Leaf {
    Action action;
    Flags flags;
  };
  // Two or more actions performed in order, under one set of flags.
  struct LeafChained {
    Action* actions;
    std::uint32_t size;
    std::uint32_t capacity;
    Flags flags;

    std::span<const Action> list() const noexcept { return {actions, size}; }
  };
  using Value = std::variant<Leader, Leaf, LeafChained>;

  struct TriggerKey {
    static std::uint32_t hash(const Trigger& trigger) noexcept { return std::uint32_t(trigger.hash()); }
    static bool eql(const Trigger& a, const Trigger& b) noexcept { return a.eql(b); }
  };
  struct ActionKey {
    static std::uint32_t hash(const Action& action) noexcept { return std::uint32_t(action.hash()); }
    static bool eql(const Action& a, const Action& b) noexcept { return a.eql(b); }
  };
  using Bindings = OrderedHashMap<Trigger, Value, TriggerKey>;
  using Reverse = OrderedHashMap<Action, Trigger, ActionKey>;

  // The binding the next "chain=" entry extends: a trigger of this set or of
  // a set nested in it, looked up again when used, since removals move
  // entries. `set` is null for this set itself, so that moving it is safe.
  struct ChainParent {
    Set* set;
    Trigger trigger;
  };

  explicit Set(Allocator& allocator) noexcept : allocator_(&allocator) {}
  ~Set();
  Set(Set&& other) noexcept;
  Set& operator=(Set&& other) noexcept;

  std::span<const Bindings::Entry> bindings() const noexcept { return bindings_.entries(); }
  std::span<const Reverse::Entry> reverse() const noexcept { return reverse_.entries(); }
  const std::optional<ChainParent>& chainParent() const noexcept { return chain_parent_; }
  bool empty() const noexcept { return bindings_.empty(); }
  // Both maps' indexes and stored hashes agree with their entries.
  bool mapsConsistent() const noexcept { return bindings_.consistent() && reverse_.consistent(); }

  // The entry bound to the trigger (as stored, and its value), or null.
  // Allocates nothing.
  const Bindings::Entry* get(const Trigger& trigger) const noexcept;

  // The binding a key event triggers, with the event's binding modifiers:
  // by its physical key, by its text when that is one code point, by its
  // unshifted code point, by catch_all, and when it holds modifiers by
  // catch_all without them; the first found, or null. Allocates nothing.
  const Bindings::Entry* getEvent(const KeyEvent& event) const noexcept;

  // The trigger the reverse map holds for the action.
  std::optional<Trigger> getTrigger(const Action& action) const noexcept;
  // The trigger of the action's most recent performable leaf held with Ctrl,
  // Alt or Super, which the reverse map leaves out: a menu can still show
  // the key that copies when there is a selection. Allocates nothing.
  std::optional<Trigger> getPerformableTrigger(const Action& action) const noexcept;

  // The same triggers bound to equal values, nested sets compared alike;
  // order, reverse maps and chain parents do not count.
  bool eql(const Set& other) const noexcept;

  // Parses one binding ("ctrl+a>n=new_tab", "performable:super+c=copy_to_clipboard",
  // "chain=new_tab") and applies it. InvalidFormat for a malformed one, the
  // action parser's error for a bad action, OutOfMemory.
  [[nodiscard]] Result<void> parseAndPut(std::string_view text) noexcept;

  // Binds the trigger to one action, replacing what it had.
  [[nodiscard]] Result<void> putFlags(const Trigger& trigger, const Action& action, Flags flags) noexcept;

  // Removes the trigger's binding, if any, with everything it owns.
  void remove(const Trigger& trigger) noexcept;

  // Removes the trigger's entry without looking at its value, which must own
  // nothing the set still has to release.
  void removeBinding(const Trigger& trigger) noexcept;

  // Extends the binding made last (see ChainParent) by one more action.
  // NoChainParent when there is none; OutOfMemory.
  [[nodiscard]] Result<void> appendChain(const Action& action) noexcept;

  // After the trigger stopped being a leaf for the action: the reverse entry
  // that named it names the first other leaf of the action, or goes.
  void fixupReverseForAction(const Action& action, const Trigger& trigger) noexcept;

  // Releases everything; the set is empty afterwards.
  void clear() noexcept;

  // An equal set made wholly in `arena`, the texts of its actions included,
  // so that it outlives this set and what this set's texts live in. It has
  // no chain parent. OutOfMemory.
  [[nodiscard]] Result<Set> clone(config::Arena& arena) const noexcept;

 private:
  // Where a sequence ended up: the set that received its leaf or chain
  // element, none, or an unbind of a sequence that is no more (or never was).
  struct Placed {
    Set* set = nullptr;
    bool sequence_unbind = false;
  };

  [[nodiscard]] Result<Placed> parseAndPutRecurse(SequenceIterator& sequence, const Action& action,
                                                  Flags flags) noexcept;
  [[nodiscard]] Result<Placed> placeUnderLeader(const Trigger& trigger, SequenceIterator& sequence,
                                                const Action& action, Flags flags) noexcept;
  // Frees what a removed value owned.
  void releaseValue(const Value& value) noexcept;

  Allocator* allocator_;
  Bindings bindings_;
  Reverse reverse_;
  std::optional<ChainParent> chain_parent_;
};

}  // namespace nimbrel::input::Binding
