#pragma once

// A queue of jobs run one at a time, in the order they were queued, on one
// worker thread of its own. The thread is named after the label's last
// dot-separated part, cut to the 15 bytes Linux allows ("pane-output-tap"
// for "com.densworthy.vorlix.pane-output-tap"). Going, the queue runs
// the jobs still queued and ends its thread. Any thread but its own.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace vorlix {

class SerialQueue {
 public:
  explicit SerialQueue(std::string label);
  SerialQueue(const SerialQueue&) = delete;
  SerialQueue& operator=(const SerialQueue&) = delete;
  ~SerialQueue();

  const std::string& label() const { return label_; }

  // Queues the job and returns at once.
  void async(std::function<void()> job);
  // Runs the job after every job queued before it, and returns once it ran.
  // From one of the queue's own jobs it would wait for itself: that aborts.
  void sync(const std::function<void()>& job);
  // Returns once every job queued before it ran.
  void sync();

 private:
  void work();

  const std::string label_;
  std::mutex lock_;
  std::condition_variable queued_;
  std::deque<std::function<void()>> jobs_;
  bool ending_ = false;
  std::thread worker_;
};

}  // namespace vorlix
