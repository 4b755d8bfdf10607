#pragma once

// The termination's waits on work of other threads, each given up after a
// bound so that one stuck write cannot keep the application from ending.
// The stores write atomically: a write cut off this way leaves the previous
// file whole.

#include <chrono>
#include <functional>

namespace vorlix {

class SerialQueue;

inline constexpr std::chrono::seconds terminationWaitBound{10};

// Calls `start` with a completion that any thread may call, once, even after
// the wait gave up; waits for it at most `bound`. Whether it came.
bool waitAtMost(std::chrono::nanoseconds bound, const std::function<void(std::function<void()> done)>& start);

// Whether every job queued on `queue` before ran within `bound`; when not,
// logs "termination: <label> did not finish within <seconds> s".
bool queueBarrier(SerialQueue& queue, std::chrono::nanoseconds bound = terminationWaitBound);

}  // namespace vorlix
