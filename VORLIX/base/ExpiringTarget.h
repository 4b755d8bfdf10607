#pragma once

// The go-between of one expiring undo step, its action's target: it holds
// the object the step acts on weakly and a one-shot timer that ends the step.
// Only ExpiringUndoManager makes them; they compare by identity. Ending a
// step, by its timer or by its going, takes it off its manager's stacks.

#include <chrono>
#include <memory>

#include "base/MainQueue.h"

namespace vorlix {

class ExpiringUndoManager;

class ExpiringTarget {
 public:
  // The step's timer starts at once; `manager` is the manager's weak handle.
  static std::shared_ptr<ExpiringTarget> start(std::weak_ptr<void> target,
                                               std::weak_ptr<ExpiringUndoManager*> manager, MainQueue& queue,
                                               std::chrono::nanoseconds duration);
  ExpiringTarget(std::weak_ptr<void> target, std::weak_ptr<ExpiringUndoManager*> manager, MainQueue& queue);
  ~ExpiringTarget();
  ExpiringTarget(const ExpiringTarget&) = delete;
  ExpiringTarget& operator=(const ExpiringTarget&) = delete;

  // Ends the step now: its object is no longer reachable through it.
  void expire();

  // The object, or null once it is gone or the step has ended.
  std::shared_ptr<void> target() const { return target_.lock(); }
  bool actsOnGoneObjectOr(const void* object) const {
    return target_.expired() || target_.lock().get() == object;
  }

 private:
  std::weak_ptr<void> target_;
  TimerId timer_;
  std::weak_ptr<ExpiringUndoManager*> manager_;
  MainQueue& queue_;
};

}  // namespace vorlix
