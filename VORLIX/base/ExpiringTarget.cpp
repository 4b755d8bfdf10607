/*
 * Ends an undo step by one path, whether its timer fires, someone ends it or its last holder lets
 * go: the object is dropped, the timer cancelled and the manager told to forget the step.
 */
#include "base/ExpiringTarget.h"

#include <utility>

#include "base/ExpiringUndoManager.h"

namespace vorlix {

std::shared_ptr<ExpiringTarget> ExpiringTarget::start(std::weak_ptr<void> target,
                                                      std::weak_ptr<ExpiringUndoManager*> manager, MainQueue& queue,
                                                      std::chrono::nanoseconds duration) {
  auto expiring = std::make_shared<ExpiringTarget>(std::move(target), std::move(manager), queue);
  // Held weakly, so a pending timer does not keep the step alive; the lock keeps it alive while
  // expire runs.
  expiring->timer_ = queue.postAfter(duration, [weak = std::weak_ptr<ExpiringTarget>(expiring)] {
    if (const std::shared_ptr<ExpiringTarget> held = weak.lock()) held->expire();
  });
  return expiring;
}

ExpiringTarget::ExpiringTarget(std::weak_ptr<void> target, std::weak_ptr<ExpiringUndoManager*> manager,
                               MainQueue& queue)
    : target_(std::move(target)), manager_(std::move(manager)), queue_(queue) {}

ExpiringTarget::~ExpiringTarget() { expire(); }

void ExpiringTarget::expire() {
  target_.reset();
  // Before the manager lets go of this step, which may be its last holder.
  if (timer_) queue_.cancel(std::exchange(timer_, TimerId{}));
  // A manager on its way out has already dropped its handle, and then nothing is called back.
  if (const auto manager = manager_.lock()) (**manager).forget(*this);
}

}  // namespace vorlix
