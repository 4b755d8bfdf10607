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
class BlockingCall : detail::FrameKeeper {
 public:
  using Result = std::invoke_result_t<Fn&>;

  // A named function is kept by reference: it lives in the awaiting frame.
  BlockingCall(Qos qos, Fn&& fn) : qos_(qos), fn_(std::forward<Fn>(fn)) {}

  bool await_ready() noexcept { return false; }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> handle) {
    MainQueue& queue = suspending(handle).context->queue;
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
    resuming();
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

// `fn` is named, or holds nothing that needs destroying (see Task.h):
//
//   const auto read = [path] { return readFile(path); };
//   const std::string text = co_await awaitBlocking(Qos::utility, read);
template <class Fn>
BlockingCall<Fn> awaitBlocking(Qos qos, Fn&& fn) {
  static_assert(std::is_lvalue_reference_v<Fn> || std::is_trivially_destructible_v<Fn>,
                "g++ 12 destroys a temporary closure of a co_await expression twice: name it first");
  return BlockingCall<Fn>(qos, std::forward<Fn>(fn));
}

}  // namespace vorlix
