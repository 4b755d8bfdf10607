#include "base/process/TerminationRace.h"

#include <utility>

namespace vorlix::ProcessRunner {

namespace {

Task<void> settleWhenTimedOut(std::weak_ptr<TerminationRace> race, std::chrono::nanoseconds timeout) {
  if (!co_await sleepFor(timeout)) co_return;
  if (const auto alive = race.lock()) alive->settle(TerminationRace::Verdict::timedOut);
}

}  // namespace

void TerminationRace::settle(Verdict verdict) {
  std::coroutine_handle<> waiter;
  std::optional<TaskContext> timer;
  MainQueue* queue = nullptr;
  {
    std::lock_guard guard(lock_);
    if (outcome_) return;
    outcome_ = verdict;
    if (cont_ && !delivered_) {
      delivered_ = true;
      waiter = std::exchange(cont_, {});
    }
    timer = std::exchange(timeout_task_, std::nullopt);
    queue = queue_;
  }
  if (waiter) queue->post([waiter] { detail::resumeTask(waiter); });
  // Contexts are cancelled on the main thread.
  if (timer) queue->post([timer = std::move(*timer)] { timer.cancel(); });
}

bool TerminationRace::suspend(MainQueue& queue, std::coroutine_handle<> waiter, std::chrono::nanoseconds timeout) {
  {
    std::lock_guard guard(lock_);
    if (outcome_) {
      delivered_ = true;
      return false;
    }
    cont_ = waiter;
    queue_ = &queue;
  }
  const TaskContext timer(queue);
  (void)spawn(settleWhenTimedOut(weak_from_this(), timeout), timer);
  bool settled = false;
  {
    std::lock_guard guard(lock_);
    settled = outcome_.has_value();
    if (!settled) timeout_task_ = timer;
  }
  if (settled) timer.cancel();
  return true;
}

TerminationRace::Verdict TerminationRace::Waiter::await_resume() {
  resuming();
  std::lock_guard guard(race_->lock_);
  return *race_->outcome_;
}

}  // namespace vorlix::ProcessRunner
