/*
 * Turns a completion from another thread into a wait with an upper bound. queueBarrier queues that
 * completion as a job of its own, behind the jobs already there.
 */
#include "shell/quit/BoundedWait.h"

#include <condition_variable>
#include <memory>
#include <mutex>

#include "base/Logger.h"
#include "base/SerialQueue.h"

namespace vorlix {
namespace {

constexpr Logger termination_log{"AppDelegate"};

// Shared with the completion, which may come after the waiter left.
struct Completion {
  std::mutex lock;
  std::condition_variable came;
  bool done = false;
};

}  // namespace

bool waitAtMost(std::chrono::nanoseconds bound, const std::function<void(std::function<void()> done)>& start) {
  // Owned by waiter and callback together, so a completion after the timeout still finds a live
  // mutex.
  const auto completion = std::make_shared<Completion>();
  start([completion] {
    const std::lock_guard hold(completion->lock);
    completion->done = true;
    completion->came.notify_all();
  });
  // Locked only after start returned, as a completion called within start needs the same mutex.
  std::unique_lock hold(completion->lock);
  // The predicate also catches a completion that came before the wait.
  return completion->came.wait_for(hold, bound, [&] { return completion->done; });
}

bool queueBarrier(SerialQueue& queue, std::chrono::nanoseconds bound) {
  const bool ran = waitAtMost(bound, [&queue](std::function<void()> done) { queue.async(std::move(done)); });
  if (!ran) {
    termination_log.error("termination: {} did not finish within {} s", queue.label(),
                          std::chrono::duration<double>(bound).count());
  }
  return ran;
}

}  // namespace vorlix
