/*
 * Gathers registrations into one group per main-queue turn and moves whole groups between the undo
 * and redo stacks. The first registration, name or explicit begin opens the turn's group and posts
 * the task that closes it; undo and redo close it early, run the top group's handlers and push
 * what those register on the opposite stack. Empty groups are dropped rather than pushed. Removed
 * actions are held in locals until the function returns, because releasing a target can run code
 * that calls back into the manager.
 */
#include "base/UndoManager.h"

#include <algorithm>
#include <iterator>
#include <ranges>
#include <utility>

#include "base/MainThread.h"

namespace vorlix {

// The shared pointer is a sign of life: a posted end of turn locks a weak reference to it and does
// nothing once the destructor has reset it.
UndoManager::UndoManager(MainQueue& queue) : queue_(queue), self_(std::make_shared<UndoManager*>(this)) {}

// The actions' targets may call back while they go; the posted end of the
// turn must not.
UndoManager::~UndoManager() { self_.reset(); }

void UndoManager::registerUndo(std::shared_ptr<void> target, std::function<void()> handler) {
  assertMainThread("UndoManager::registerUndo");
  if (!isUndoRegistrationEnabled()) return;
  // Cleared redo groups go only once the manager is consistent again.
  const std::vector<Group> cleared = reversing() ? std::vector<Group>() : std::exchange(redo_, {});
  groupBeingBuilt().actions.push_back(Action{std::move(target), std::move(handler)});
  notify();
}

void UndoManager::setActionName(std::string name) {
  // Naming may come before the first registration, since this opens the turn's group. The name is
  // lost if the group closes without actions.
  groupBeingBuilt().name = std::move(name);
  notify();
}

std::string UndoManager::undoActionName() const {
  const std::vector<std::string> names = undoActionNames();
  return names.empty() ? std::string() : names.front();
}

std::string UndoManager::redoActionName() const { return redo_.empty() ? std::string() : redo_.back().name; }

std::vector<std::string> UndoManager::undoActionNames() const {
  std::vector<std::string> names;
  if (const Group* open = openGroupWithActions()) names.push_back(open->name);
  std::ranges::transform(undo_ | std::views::reverse, std::back_inserter(names), &Group::name);
  return names;
}

std::vector<std::string> UndoManager::redoActionNames() const {
  std::vector<std::string> names;
  std::ranges::transform(redo_ | std::views::reverse, std::back_inserter(names), &Group::name);
  return names;
}

void UndoManager::beginUndoGrouping() {
  if (reversing()) return;
  openTurnGroup();
  ++explicit_depth_;
  notify();
}

void UndoManager::endUndoGrouping() {
  if (reversing() || explicit_depth_ == 0) return;
  // A turn that ended inside the group closes the group at the end of this one.
  if (--explicit_depth_ == 0) scheduleTurnEnd();
  notify();
}

void UndoManager::undo() { perform(Direction::undo); }

void UndoManager::redo() { perform(Direction::redo); }

void UndoManager::perform(Direction direction) {
  assertMainThread("UndoManager::undo");
  if (reversing() || explicit_depth_ > 0) return;
  // Moves this turn's actions to the top of undo_, so an undo in the same turn as a registration
  // reverses that registration.
  closeTurnGroup();
  std::vector<Group>& from = direction == Direction::undo ? undo_ : redo_;
  std::vector<Group>& onto = direction == Direction::undo ? redo_ : undo_;
  if (from.empty()) return;
  // Kept until the end, so that targets going away find the manager settled.
  const Group performed = std::move(from.back());
  from.pop_back();
  bool& flag = direction == Direction::undo ? undoing_ : redoing_;
  // While the flag is up, registrations go to reverse_, the redo stack is not cleared and notify
  // stays silent; the one signal comes after the flag has dropped.
  flag = true;
  // The reverse group inherits the name, so undoing "Move" offers a redo called "Move" unless a
  // handler sets another.
  reverse_ = Group{performed.name, {}};
  for (const Action& action : performed.actions | std::views::reverse) action.handler();
  flag = false;
  Group built = std::exchange(reverse_, {});
  if (!built.actions.empty()) onto.push_back(std::move(built));
  notify();
}

void UndoManager::disableUndoRegistration() { ++disabled_; }

void UndoManager::enableUndoRegistration() {
  if (disabled_ > 0) --disabled_;
}

void UndoManager::removeAllActions() {
  const std::vector<Group> undone = std::exchange(undo_, {});
  const std::vector<Group> redone = std::exchange(redo_, {});
  // Only the actions go: the turn's group stays open with its name, as an explicit group may still
  // be adding to it.
  const std::vector<Action> open = turn_ ? std::exchange(turn_->actions, {}) : std::vector<Action>();
  const std::vector<Action> reversed = std::exchange(reverse_.actions, {});
  notify();
}

void UndoManager::removeAllActions(const void* target) {
  std::vector<Action> removed;
  const auto strip = [&](Group& group) {
    // Despite its name, `kept` is the tail of actions to remove; the survivors stand before it in
    // their old order. For targets A, B, A and a removal of A, the group becomes B, A, A and the
    // tail is the last two.
    const auto kept = std::ranges::stable_partition(
        group.actions, [target](const Action& action) { return action.target.get() != target; });
    std::ranges::move(kept, std::back_inserter(removed));
    group.actions.erase(kept.begin(), kept.end());
    return group.actions.empty();
  };
  std::erase_if(undo_, strip);
  std::erase_if(redo_, strip);
  // The result is ignored here: an emptied open group stays open.
  if (turn_) strip(*turn_);
  strip(reverse_);
  notify();
}

bool UndoManager::canUndo() const {
  return !reversing() && explicit_depth_ == 0 && (openGroupWithActions() != nullptr || !undo_.empty());
}

bool UndoManager::canRedo() const { return !reversing() && explicit_depth_ == 0 && !redo_.empty(); }

UndoManager::Group& UndoManager::groupBeingBuilt() {
  if (reversing()) return reverse_;
  openTurnGroup();
  return *turn_;
}

void UndoManager::openTurnGroup() {
  if (turn_) return;
  turn_.emplace();
  scheduleTurnEnd();
}

void UndoManager::scheduleTurnEnd() {
  // One posted end serves the whole turn, however many calls ask for it.
  if (turn_end_posted_) return;
  turn_end_posted_ = true;
  queue_.post([manager = std::weak_ptr<UndoManager*>(self_)] {
    if (const auto held = manager.lock()) (**held).endTurn();
  });
}

void UndoManager::endTurn() {
  turn_end_posted_ = false;
  // An explicit group still open keeps the turn's group going; the outermost endUndoGrouping then
  // posts a new end.
  if (explicit_depth_ == 0) closeTurnGroup();
}

void UndoManager::closeTurnGroup() {
  if (!turn_) return;
  std::optional<Group> closed = std::exchange(turn_, std::nullopt);
  if (!closed->actions.empty()) undo_.push_back(std::move(*closed));
}

const UndoManager::Group* UndoManager::openGroupWithActions() const {
  return turn_ && !turn_->actions.empty() ? &*turn_ : nullptr;
}

void UndoManager::notify() {
  if (!reversing()) changed.emit();
}

}  // namespace vorlix
