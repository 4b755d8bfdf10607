/*
 * Keeps at most one request waiting by cancelling the previous timer before posting the next; the
 * queue must outlive the debouncer, whose destructor uses it.
 */
#include "base/Debouncer.h"

#include <utility>

namespace vorlix {

Debouncer::Debouncer(std::chrono::nanoseconds delay, MainQueue& queue) : delay_(delay), queue_(queue) {}

Debouncer::~Debouncer() { cancel(); }

void Debouncer::schedule(std::function<void()> callback) {
  cancel();
  pending_ = queue_.postAfter(delay_, std::move(callback));
}

void Debouncer::cancel() {
  if (pending_) queue_.cancel(std::exchange(pending_, TimerId{}));
}

}  // namespace vorlix
