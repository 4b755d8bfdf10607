#pragma once

// Blocking work, off the main thread: `co_await awaitBlocking(qos, fn)` runs
// `fn` on the blocking pool and resumes the task on its main queue with
// fn's result, or fn's exception. Cancellation does not stop `fn`; work that
// should end early captures the task's context and checks `isCancelled`,
// which any thread may read.

#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include "base/BlockingPool.h"
#include "base/Task.h"

namespace vorlix {

template <class Fn>
class BlockingCall {
 public:
  using Result = std::invoke_result_t<Fn&>;

  BlockingCall(Qos qos, Fn fn) : qos_(qos), fn_(std::move(fn)) {}

  bool await_ready() noexcept { return false; }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> handle) {
    MainQueue& queue = detail::frameOf(handle).context->queue;
    // The worker's writes reach the main thread through the queue's lock.
    BlockingPool::shared().submit(qos_, [this, handle, &queue] {
      try {
        if constexpr (std::is_void_v<Result>) {
          fn_();
        } else {
          result_.emplace(fn_());
        }
      } catch (...) {
        error_ = std::current_exception();
      }
      queue.post([handle] { detail::resumeTask(handle); });
    });
  }
  Result await_resume() {
    if (error_) std::rethrow_exception(error_);
    if constexpr (!std::is_void_v<Result>) return std::move(*result_);
  }

 private:
  using Stored = std::conditional_t<std::is_void_v<Result>, bool, Result>;

  Qos qos_;
  Fn fn_;
  std::optional<Stored> result_;
  std::exception_ptr error_;
};

template <class Fn>
BlockingCall<std::decay_t<Fn>> awaitBlocking(Qos qos, Fn&& fn) {
  return BlockingCall<std::decay_t<Fn>>(qos, std::forward<Fn>(fn));
}

}  // namespace vorlix
