#pragma once

// Which of an asynchronous run's endings came first: the child's exit, the
// timeout or a cancellation. The first verdict settled wins; the waiting
// task resumes once, on its main queue, and cancels the timeout's timer task
// as it resumes.

#include <chrono>
#include <coroutine>
#include <memory>
#include <mutex>
#include <optional>

#include "base/Task.h"

namespace vorlix::ProcessRunner {

class TerminationRace : public std::enable_shared_from_this<TerminationRace> {
 public:
  enum class Verdict { exited, timedOut, canceled };

  // From any thread.
  void settle(Verdict verdict);

  // The awaiter of `wait`.
  class Waiter : detail::FrameKeeper {
   public:
    Waiter(std::shared_ptr<TerminationRace> race, std::chrono::nanoseconds timeout)
        : race_(std::move(race)), timeout_(timeout) {}

    bool await_ready() noexcept { return false; }
    template <class Promise>
    bool await_suspend(std::coroutine_handle<Promise> handle) {
      return race_->suspend(suspending(handle).context->queue, handle, timeout_);
    }
    Verdict await_resume();

   private:
    std::shared_ptr<TerminationRace> race_;
    std::chrono::nanoseconds timeout_;
  };

  // The verdict, with `timedOut` settled `timeout` after the task suspends
  // unless another came first.
  Waiter wait(std::chrono::nanoseconds timeout) { return Waiter(shared_from_this(), timeout); }

 private:
  // False when a verdict is there already, so the task goes on at once.
  bool suspend(MainQueue& queue, std::coroutine_handle<> waiter, std::chrono::nanoseconds timeout);

  std::mutex lock_;
  std::coroutine_handle<> cont_;
  MainQueue* queue_ = nullptr;
  std::optional<Verdict> outcome_;
  bool delivered_ = false;
  std::optional<TaskContext> timeout_task_;
};

}  // namespace vorlix::ProcessRunner
