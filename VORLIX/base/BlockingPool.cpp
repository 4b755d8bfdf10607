/*
 * Runs submitted work on detached threads, in two lanes that differ only in scheduling policy. A
 * submit queues the work, then wakes an idle thread, starts a new one or, at the limit, leaves it
 * for the next thread that comes free. A lane's mutex guards its queue and both counters.
 */
#include "base/BlockingPool.h"

#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "base/Logger.h"

namespace vorlix {

namespace {

using namespace std::chrono_literals;

const Logger pool_logger{"blocking-pool"};

constexpr std::size_t max_threads_per_lane = 64;
constexpr auto idle_lifetime = 30s;

}  // namespace

class BlockingPool::Lane {
 public:
  explicit Lane(int policy) : policy_(policy) {}

  void submit(std::function<void()> work) {
    std::unique_lock lock(mutex_);
    work_.push_back(std::move(work));
    // A woken thread counts as idle until it holds the lock, so idle threads are weighed against
    // the work queued earlier. With one idle thread and two quick submits, the second finds 1 > 1
    // false and starts another thread.
    if (idle_ > work_.size() - 1) {
      lock.unlock();
      available_.notify_one();
      return;
    }
    if (threads_ == max_threads_per_lane) return;
    ++threads_;
    lock.unlock();
    std::thread([this] { serve(); }).detach();
  }

 private:
  void serve() {
    pthread_setname_np(pthread_self(), "vorlix-blocking");
    const sched_param param{.sched_priority = 0};
    if (const int result = pthread_setschedparam(pthread_self(), policy_, &param); result != 0) {
      pool_logger.error("cannot set the scheduling policy of a blocking thread: {}", std::strerror(result));
    }
    std::unique_lock lock(mutex_);
    for (;;) {
      ++idle_;
      const bool has_work = available_.wait_for(lock, idle_lifetime, [this] { return !work_.empty(); });
      --idle_;
      if (!has_work) break;
      std::function<void()> work = std::move(work_.front());
      work_.pop_front();
      lock.unlock();
      // Runs unlocked, so other threads can submit and take work meanwhile. The work must not
      // throw: an exception leaving a thread's function ends the program.
      work();
      lock.lock();
    }
    // The lock is held since the queue was found empty, so no submit can still count on this
    // thread.
    --threads_;
  }

  const int policy_;
  std::mutex mutex_;
  std::condition_variable available_;
  std::deque<std::function<void()>> work_;
  std::size_t idle_ = 0;
  std::size_t threads_ = 0;
};

BlockingPool::BlockingPool() : other_(*new Lane(SCHED_OTHER)), batch_(*new Lane(SCHED_BATCH)) {}

BlockingPool& BlockingPool::shared() {
  static BlockingPool& pool = *new BlockingPool();
  return pool;
}

void BlockingPool::submit(Qos qos, std::function<void()> work) {
  const bool batch = qos == Qos::utility || qos == Qos::background;
  // Counted before the lane has the work; otherwise a quick worker could subtract first and wrap
  // the unsigned count.
  in_flight_.fetch_add(1, std::memory_order_acq_rel);
  (batch ? batch_ : other_).submit([this, work = std::move(work)] {
    work();
    in_flight_.fetch_sub(1, std::memory_order_acq_rel);
  });
}

}  // namespace vorlix
