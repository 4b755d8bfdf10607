#pragma once

// The timers of a main queue, fired in the order of their deadlines (and of
// their starts, for equal deadlines). Used on the main thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <queue>
#include <unordered_map>
#include <vector>

#include "base/MainQueue.h"

namespace vorlix {

class TimerQueue {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  TimerId start(TimePoint now, std::chrono::nanoseconds interval, bool repeating, std::function<void()> fn);
  void cancel(TimerId timer);
  // The deadline of the next live timer.
  std::optional<TimePoint> nextDeadline();
  // Fires the earliest timer due at `now`; false when none is due. A repeating
  // timer's next deadline is an interval after its last, or after `now` when
  // that is past already, so a late loop does not fire it in a burst.
  bool fireNext(TimePoint now);

 private:
  struct Timer {
    TimePoint deadline;
    std::chrono::nanoseconds interval;
    bool repeating;
    std::uint64_t sequence;
    std::function<void()> fn;
  };
  struct Entry {
    TimePoint deadline;
    std::uint64_t sequence;
    std::uint64_t id;

    bool operator>(const Entry& other) const {
      return deadline != other.deadline ? deadline > other.deadline : sequence > other.sequence;
    }
  };

  // Drops heap entries of cancelled or rescheduled timers.
  void dropStale();
  void schedule(std::uint64_t id, Timer& timer);

  std::unordered_map<std::uint64_t, Timer> timers_;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> heap_;
  std::uint64_t last_id_ = 0;
  std::uint64_t last_sequence_ = 0;
};

}  // namespace vorlix
