/*
 * Adds steps with a time limit to the plain undo stacks. Each is known by the address of its
 * ExpiringTarget, which is both the target given to the base class and the key in the map of live
 * steps. Steps reach back to the manager through a weak handle, and running, expiring or removing
 * one takes it out of the map.
 */
#include "base/ExpiringUndoManager.h"

#include <utility>
#include <vector>

namespace vorlix {

ExpiringUndoManager::ExpiringUndoManager(MainQueue& queue)
    : UndoManager(queue), queue_(queue), self_(std::make_shared<ExpiringUndoManager*>(this)) {}

// The steps that go with the manager find it gone.
ExpiringUndoManager::~ExpiringUndoManager() { self_.reset(); }

void ExpiringUndoManager::registerExpiring(std::shared_ptr<void> target, std::chrono::nanoseconds duration,
                                           std::function<void(const std::shared_ptr<void>&)> handler) {
  if (duration <= std::chrono::nanoseconds(0) || !isUndoRegistrationEnabled()) return;
  const std::weak_ptr<ExpiringUndoManager*> manager = self_;
  std::shared_ptr<ExpiringTarget> expiring = ExpiringTarget::start(target, manager, queue_, duration);
  // The step holds the expiring target for as long as the handler may run.
  const ExpiringTarget* step = expiring.get();
  // Copied into the map before the move below empties the pointer.
  expiring_targets_.emplace(step, expiring);
  registerUndo(std::move(expiring), [manager, step, handler = std::move(handler)] {
    // The step leaves the live ones before the handler runs, so a handler that removes steps no
    // longer meets it in the map.
    if (const auto held = manager.lock()) (**held).release(step);
    if (const std::shared_ptr<void> object = step->target()) handler(object);
  });
}

void ExpiringUndoManager::removeAllActions() {
  UndoManager::removeAllActions();
  // The map is emptied before the old steps go, because a step destroyed here calls back into
  // release and must not find a map that is half cleared.
  const auto forgotten = std::exchange(expiring_targets_, {});
}

void ExpiringUndoManager::removeAllActions(const void* target) {
  UndoManager::removeAllActions(target);
  // `target` may be a step's own identity instead of an object; then only that step is let go.
  if (expiring_targets_.contains(target)) {
    release(target);
    return;
  }
  // Collected first, since expire erases from the map and would break the loop over it.
  std::vector<std::shared_ptr<ExpiringTarget>> ending;
  for (const auto& [identity, expiring] : expiring_targets_) {
    if (expiring->actsOnGoneObjectOr(target)) ending.push_back(expiring);
  }
  for (const std::shared_ptr<ExpiringTarget>& expiring : ending) expiring->expire();
}

void ExpiringUndoManager::forget(const ExpiringTarget& expiring) {
  // The qualified call skips the override above, which could go on to end other steps.
  UndoManager::removeAllActions(&expiring);
  release(&expiring);
}

void ExpiringUndoManager::release(const void* expiring) {
  const auto found = expiring_targets_.find(expiring);
  // A second call for one step ends here, as when its destructor runs forget again.
  if (found == expiring_targets_.end()) return;
  // Erased before it may go, since its going calls back here.
  const std::shared_ptr<ExpiringTarget> held = std::move(found->second);
  expiring_targets_.erase(found);
}

}  // namespace vorlix
