#include "base/testing/BlockingWait.h"

#include <chrono>
#include <stdexcept>

#include "base/BlockingPool.h"

namespace vorlix::testing {

namespace {

using namespace std::chrono_literals;

// Blocking work in tests ends well within this; a task that outlasts it hangs.
constexpr auto blocking_limit = 30s;
// How long another thread may take to post before the task counts as stuck.
constexpr auto post_grace = 1s;

}  // namespace

void runUntil(ManualMainQueue& queue, const std::function<bool()>& done) {
  for (;;) {
    queue.runUntilIdle();
    if (done()) return;
    if (BlockingPool::shared().inFlight() > 0) {
      // Work counts as in flight until just after it posted its end.
      const auto deadline = std::chrono::steady_clock::now() + blocking_limit;
      while (!queue.waitForPost(10ms) && BlockingPool::shared().inFlight() > 0) {
        if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("blockingWait: blocking work did not end");
      }
      continue;
    }
    if (queue.advanceToNextTimer()) continue;
    if (!queue.waitForPost(post_grace)) throw std::runtime_error("blockingWait: the task waits for nothing");
  }
}

}  // namespace vorlix::testing
