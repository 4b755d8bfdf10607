#pragma once

// Posts from many threads at once, for the main queues' ordering tests: each
// closure records its thread and its number there on the main thread.

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/MainQueue.h"
#include "base/MainThread.h"

namespace vorlix::testing {

class PostingThreads {
 public:
  static constexpr int threads = 8;
  static constexpr int posts_per_thread = 10'000;

  explicit PostingThreads(MainQueue& queue) : seen_(threads) {
    for (int t = 0; t < threads; ++t) {
      workers_.emplace_back([this, &queue, t] {
        for (int n = 0; n < posts_per_thread; ++n) {
          queue.post([this, t, n] {
            EXPECT_TRUE(isMainThread());
            seen_[static_cast<std::size_t>(t)].push_back(n);
            ran_.fetch_add(1, std::memory_order_relaxed);
          });
        }
      });
    }
  }
  ~PostingThreads() { join(); }

  void join() {
    for (std::thread& worker : workers_) {
      if (worker.joinable()) worker.join();
    }
  }
  bool allRan() const { return ran_.load(std::memory_order_relaxed) >= threads * posts_per_thread; }

  // Every closure ran once, in its thread's order.
  void expectEachRanOnceInOrder() const {
    for (int t = 0; t < threads; ++t) {
      const std::vector<int>& seen = seen_[static_cast<std::size_t>(t)];
      ASSERT_EQ(seen.size(), static_cast<std::size_t>(posts_per_thread)) << "thread " << t;
      for (int n = 0; n < posts_per_thread; ++n) ASSERT_EQ(seen[static_cast<std::size_t>(n)], n) << "thread " << t;
    }
  }

 private:
  std::vector<std::vector<int>> seen_;
  std::atomic<int> ran_{0};
  std::vector<std::thread> workers_;
};

}  // namespace vorlix::testing
