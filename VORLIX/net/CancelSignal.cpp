/*
 * Keeps a flag, its waiters and its handlers in one state shared by copies, so that a handler is
 * either queued before the flag is set or run at once.
 */
#include "net/CancelSignal.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace vorlix {
namespace detail {

struct CancelSignalState {
  std::mutex mutex;
  std::condition_variable raised;
  bool cancelled = false;
  std::vector<std::function<void()>> handlers;
};

}  // namespace detail

CancelSignal::CancelSignal() : state_(std::make_shared<detail::CancelSignalState>()) {}

void CancelSignal::cancel() const {
  std::vector<std::function<void()>> handlers;
  {
    const std::lock_guard lock(state_->mutex);
    if (state_->cancelled) return;
    state_->cancelled = true;
    // Taken out under the lock but run after it, since a handler that calls back into the signal
    // would otherwise block on this non-recursive mutex.
    handlers.swap(state_->handlers);
    state_->raised.notify_all();
  }
  for (const auto& handler : handlers) handler();
}

bool CancelSignal::isCancelled() const {
  const std::lock_guard lock(state_->mutex);
  return state_->cancelled;
}

void CancelSignal::onCancel(std::function<void()> handler) const {
  {
    const std::lock_guard lock(state_->mutex);
    if (!state_->cancelled) {
      state_->handlers.push_back(std::move(handler));
      return;
    }
  }
  handler();
}

bool CancelSignal::waitFor(double seconds) const {
  std::unique_lock lock(state_->mutex);
  // The predicate covers an earlier raise and spurious wake-ups; its value on timeout is false,
  // hence the negation.
  return !state_->raised.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return state_->cancelled; });
}

}  // namespace vorlix
