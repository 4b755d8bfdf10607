/*
 * Runs cancellation callbacks at most once each: a map keyed by rising ids holds them until
 * cancel() drains it or a registration erases its own. The flag is set before the draining, so a
 * callback registered meanwhile runs at once instead of joining the map.
 */
#include "base/TaskContext.h"

#include <cstdlib>

#include "base/Logger.h"
#include "base/MainThread.h"
#include "base/Task.h"

namespace vorlix {

void CancelRegistration::reset() {
  if (const auto state = state_.lock()) {
    assertMainThread("CancelRegistration::reset");
    state->callbacks.erase(id_);
  }
  state_.reset();
}

TaskContext::TaskContext(MainQueue& queue) : state_(std::make_shared<detail::ContextState>(queue)) {}

TaskContext TaskContext::current() {
  const detail::TaskFrame* const frame = detail::current_frame;
  if (frame == nullptr) {
    Logger{"task"}.fault("TaskContext::current() outside a task");
    std::abort();
  }
  return TaskContext(frame->context);
}

void TaskContext::cancel() const {
  assertMainThread("TaskContext::cancel");
  // The exchange lets only the first call through to the callbacks.
  if (state_->cancelled.exchange(true, std::memory_order_acq_rel)) return;
  // One at a time, oldest first: a callback may unregister those after it.
  auto& callbacks = state_->callbacks;
  while (!callbacks.empty()) {
    // Taken out of the map before it is called, since it may change the map itself, for example by
    // resetting registrations.
    std::function<void()> callback = std::move(callbacks.begin()->second);
    callbacks.erase(callbacks.begin());
    callback();
  }
}

CancelRegistration TaskContext::onCancel(std::function<void()> callback) const {
  assertMainThread("TaskContext::onCancel");
  if (isCancelled()) {
    callback();
    return {};
  }
  const std::uint64_t id = ++state_->last_callback;
  state_->callbacks.emplace(id, std::move(callback));
  return CancelRegistration(state_, id);
}

}  // namespace vorlix
