#pragma once

// Suspends a task until a callback delivers its value, for work that ends in
// a callback rather than a task (a dialog's answer, a child's exit):
//
//   Task<int> ask(QMessageBox& box) {
//     const auto open = [&box](Continuation<int> done) {
//       QObject::connect(&box, &QMessageBox::finished, [done](int result) { done.resume(result); });
//       box.open();
//     };
//     co_return co_await withContinuation<int>(open);
//   }
//
// `start` runs as the task suspends. The first `resume`, from any thread,
// resumes the task on the next turn of its main queue with the value; later
// ones do nothing. A continuation whose last copy goes without resuming
// leaves its task waiting for ever, which is logged.

#include <atomic>
#include <coroutine>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "base/Task.h"

namespace vorlix {

namespace detail {

// Reports a continuation dropped without resuming its task.
void logAbandonedContinuation();

template <class T>
struct ContinuationState {
  ~ContinuationState() {
    if (!resumed.load(std::memory_order_acquire)) logAbandonedContinuation();
  }

  std::atomic<bool> resumed{false};
  std::optional<T>* value = nullptr;
  std::coroutine_handle<> task;
  MainQueue* queue = nullptr;
};

}  // namespace detail

template <class T>
class Continuation {
 public:
  explicit Continuation(std::shared_ptr<detail::ContinuationState<T>> state) : state_(std::move(state)) {}

  void resume(T value) const {
    if (state_->resumed.exchange(true, std::memory_order_acq_rel)) return;
    // The queue's lock carries the value to the main thread.
    state_->value->emplace(std::move(value));
    state_->queue->post([task = state_->task] { detail::resumeTask(task); });
  }

 private:
  std::shared_ptr<detail::ContinuationState<T>> state_;
};

template <class T, class Start>
class ContinuationAwaiter : detail::FrameKeeper {
 public:
  ContinuationAwaiter(Start&& start) : start_(std::forward<Start>(start)) {}

  bool await_ready() noexcept { return false; }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> handle) {
    auto state = std::make_shared<detail::ContinuationState<T>>();
    state->value = &value_;
    state->task = handle;
    state->queue = &suspending(handle).context->queue;
    start_(Continuation<T>(std::move(state)));
  }
  T await_resume() {
    resuming();
    return std::move(*value_);
  }

 private:
  Start start_;
  std::optional<T> value_;
};

// `start` is named, or holds nothing that needs destroying (see Task.h).
template <class T, class Start>
ContinuationAwaiter<T, Start> withContinuation(Start&& start) {
  static_assert(std::is_lvalue_reference_v<Start> || std::is_trivially_destructible_v<Start>,
                "g++ 12 destroys a temporary closure of a co_await expression twice: name it first");
  return ContinuationAwaiter<T, Start>(std::forward<Start>(start));
}

}  // namespace vorlix
