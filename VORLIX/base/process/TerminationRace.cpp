/*
 * Parks one task until the first verdict arrives. `suspend` stores the coroutine and starts a
 * timer task, `settle` posts the resumption to the waiter's queue, and `await_resume` collects the
 * verdict and cancels the timer. The state they share is guarded by `lock_`.
 */
#include "base/process/TerminationRace.h"

#include <utility>

namespace vorlix::ProcessRunner {

namespace {

Task<void> settleWhenTimedOut(std::weak_ptr<TerminationRace> race, std::chrono::nanoseconds timeout) {
  if (!co_await sleepFor(timeout)) co_return;
  // The weak pointer keeps a sleeping timer from prolonging the race's life.
  if (const auto alive = race.lock()) alive->settle(TerminationRace::Verdict::timedOut);
}

}  // namespace

void TerminationRace::settle(Verdict verdict) {
  std::coroutine_handle<> waiter;
  MainQueue* queue = nullptr;
  {
    std::lock_guard guard(lock_);
    if (outcome_) return;
    outcome_ = verdict;
    if (cont_ && !delivered_) {
      delivered_ = true;
      waiter = std::exchange(cont_, {});
    }
    queue = queue_;
  }
  if (waiter) queue->post([waiter] { detail::resumeTask(waiter); });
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
  // A verdict may have been settled since the first lock was released. The timer is then cancelled
  // here instead of being stored for `await_resume`.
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
  std::optional<TaskContext> timer;
  Verdict verdict;
  {
    std::lock_guard guard(race_->lock_);
    timer = std::exchange(race_->timeout_task_, std::nullopt);
    verdict = *race_->outcome_;
  }
  // Here rather than in `settle`, which may run on any thread: contexts are
  // cancelled on the main thread, and the timer's last turn comes before
  // anything the resumed task posts.
  if (timer) timer->cancel();
  return verdict;
}

}  // namespace vorlix::ProcessRunner
