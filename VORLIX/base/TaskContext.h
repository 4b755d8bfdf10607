#pragma once

// What a spawned task and the tasks it awaits share: the main queue they
// resume on, and cancellation. Cancelling sets a flag that any thread may
// read and runs each registered callback once, on the main thread; a
// callback registered after the cancellation runs at once. Copies of a
// context are the same context.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "base/MainQueue.h"

namespace vorlix {

namespace detail {

struct ContextState {
  explicit ContextState(MainQueue& main_queue) : queue(main_queue) {}

  MainQueue& queue;
  std::atomic<bool> cancelled{false};
  std::map<std::uint64_t, std::function<void()>> callbacks;
  std::uint64_t last_callback = 0;
};

}  // namespace detail

// Unregisters its callback when it goes, unless the callback ran already.
class [[nodiscard]] CancelRegistration {
 public:
  CancelRegistration() = default;
  CancelRegistration(std::weak_ptr<detail::ContextState> state, std::uint64_t id) : state_(std::move(state)), id_(id) {}
  CancelRegistration(CancelRegistration&& other) noexcept = default;
  CancelRegistration& operator=(CancelRegistration&& other) noexcept {
    if (this != &other) {
      reset();
      state_ = std::move(other.state_);
      id_ = other.id_;
    }
    return *this;
  }
  ~CancelRegistration() { reset(); }

  void reset();

 private:
  std::weak_ptr<detail::ContextState> state_;
  std::uint64_t id_ = 0;
};

class TaskContext {
 public:
  explicit TaskContext(MainQueue& queue = MainQueue::shared());
  explicit TaskContext(std::shared_ptr<detail::ContextState> state) : state_(std::move(state)) {}

  // The context of the task running on this thread; aborts outside a task.
  static TaskContext current();

  void cancel() const;
  bool isCancelled() const { return state_->cancelled.load(std::memory_order_acquire); }
  CancelRegistration onCancel(std::function<void()> callback) const;
  MainQueue& queue() const { return state_->queue; }

  const std::shared_ptr<detail::ContextState>& state() const { return state_; }

 private:
  std::shared_ptr<detail::ContextState> state_;
};

}  // namespace vorlix
