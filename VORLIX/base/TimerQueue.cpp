/*
 * Keeps live timers in a table by id and their deadlines in a heap, earliest first, that may hold
 * outdated entries. Starting or rescheduling a timer stamps it with a fresh sequence and pushes an
 * entry, while cancelling only erases the table row. nextDeadline and fireNext call dropStale
 * before they read the top, which then belongs to a live timer.
 */
#include "base/TimerQueue.h"

#include <algorithm>
#include <utility>

namespace vorlix {

TimerId TimerQueue::start(TimePoint now, std::chrono::nanoseconds interval, bool repeating,
                          std::function<void()> fn) {
  // A repeating timer always moves on, or it would fire forever at one time.
  if (repeating) interval = std::max(interval, std::chrono::nanoseconds(1));
  const std::uint64_t id = ++last_id_;
  Timer& timer = timers_[id] = Timer{now + interval, interval, repeating, 0, std::move(fn)};
  schedule(id, timer);
  return TimerId{id};
}

void TimerQueue::cancel(TimerId timer) { timers_.erase(timer.value); }

std::optional<TimerQueue::TimePoint> TimerQueue::nextDeadline() {
  dropStale();
  if (heap_.empty()) return std::nullopt;
  return heap_.top().deadline;
}

bool TimerQueue::fireNext(TimePoint now) {
  dropStale();
  if (heap_.empty() || heap_.top().deadline > now) return false;
  const std::uint64_t id = heap_.top().id;
  heap_.pop();
  const auto found = timers_.find(id);
  // Out of the table while it runs: the callback may cancel its own timer.
  std::function<void()> fn = std::move(found->second.fn);
  if (!found->second.repeating) {
    timers_.erase(found);
    fn();
    return true;
  }
  fn();
  // Looked up again because the callback may have cancelled this timer, or started others and so
  // rehashed the table, which invalidates the earlier iterator.
  const auto still = timers_.find(id);
  if (still == timers_.end()) return true;
  Timer& timer = still->second;
  timer.fn = std::move(fn);
  timer.deadline += timer.interval;
  // With an interval of 10, a deadline of 100 and now at 135, the step above gives 110, already
  // past, so the next deadline is 145.
  if (timer.deadline <= now) timer.deadline = now + timer.interval;
  schedule(id, timer);
  return true;
}

void TimerQueue::dropStale() {
  while (!heap_.empty()) {
    const Entry& top = heap_.top();
    const auto found = timers_.find(top.id);
    if (found != timers_.end() && found->second.sequence == top.sequence) return;
    heap_.pop();
  }
}

void TimerQueue::schedule(std::uint64_t id, Timer& timer) {
  timer.sequence = ++last_sequence_;
  heap_.push({timer.deadline, timer.sequence, id});
}

}  // namespace vorlix
