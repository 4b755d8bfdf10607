/*
 * Callers append jobs under one mutex and wake the single worker, which takes them from the front
 * and runs them with the mutex released, so a job may queue more. A blocking call is a queued job
 * that sets a flag on its caller's stack. The destructor raises a flag under the same mutex, then
 * joins.
 */
#include "base/SerialQueue.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace vorlix {

namespace {

// Linux keeps 15 bytes of a thread's name.
std::string threadNameFor(const std::string& label) {
  const std::size_t dot = label.rfind('.');
  const std::string last = dot == std::string::npos ? label : label.substr(dot + 1);
  return last.substr(0, 15);
}

}  // namespace

SerialQueue::SerialQueue(std::string label) : label_(std::move(label)) {
  worker_ = std::thread([this] {
    ::pthread_setname_np(::pthread_self(), threadNameFor(label_).c_str());
    work();
  });
}

SerialQueue::~SerialQueue() {
  {
    const std::lock_guard guard(lock_);
    ending_ = true;
  }
  queued_.notify_one();
  worker_.join();
}

void SerialQueue::async(std::function<void()> job) {
  {
    const std::lock_guard guard(lock_);
    jobs_.push_back(std::move(job));
  }
  queued_.notify_one();
}

void SerialQueue::sync(const std::function<void()>& job) {
  if (std::this_thread::get_id() == worker_.get_id()) {
    std::fprintf(stderr, "SerialQueue %s: sync from its own job\n", label_.c_str());
    std::abort();
  }
  std::mutex done_lock;
  std::condition_variable done_changed;
  bool done = false;
  async([&] {
    if (job) job();
    const std::lock_guard guard(done_lock);
    done = true;
    // Notifying while done_lock is held keeps the caller from returning and destroying
    // done_changed during the call.
    done_changed.notify_one();
  });
  std::unique_lock guard(done_lock);
  done_changed.wait(guard, [&done] { return done; });
}

void SerialQueue::sync() { sync(nullptr); }

void SerialQueue::work() {
  std::unique_lock guard(lock_);
  for (;;) {
    queued_.wait(guard, [this] { return ending_ || !jobs_.empty(); });
    // Ending alone does not stop the loop: with jobs left it goes on, and returns only once the
    // deque is empty.
    if (jobs_.empty()) return;
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    guard.unlock();
    job();
    // The job's captures go before the next one runs.
    job = nullptr;
    guard.lock();
  }
}

}  // namespace vorlix
