#pragma once

// A thread of its own that calls a handler each time its descriptor is
// readable (level-triggered, over epoll), and runs delayed work from
// timerfds. The process runner has two: "ProcessRunner.io" for the pipes'
// read ends and "ProcessRunner.wait" for the children's pidfds and the
// delayed escalations. Both live as long as the process.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace vorlix {

class DescriptorThread {
 public:
  // The two threads of the process runner, started on first use.
  static DescriptorThread& io();
  static DescriptorThread& wait();

  DescriptorThread(const DescriptorThread&) = delete;
  DescriptorThread& operator=(const DescriptorThread&) = delete;

  // From any thread; the handler is called with its own id. `fd` stays
  // open until the handler is removed.
  std::uint64_t add(int fd, std::function<void(std::uint64_t self)> handler);
  // From any thread, removing it at most once. Off this thread it returns
  // once the handler is not running, so that it never runs again; from the
  // handler itself it returns at once.
  void remove(std::uint64_t id);
  // Runs `work` once on this thread, `delay` from now.
  void runAfter(std::chrono::nanoseconds delay, std::function<void()> work);

 private:
  struct Handler {
    int fd;
    // Called with the handler's own id.
    std::function<void(std::uint64_t)> call;
  };

  explicit DescriptorThread(const char* name);
  void serve(const char* name);

  const int epoll_fd_;
  std::mutex mutex_;
  std::condition_variable finished_;
  std::map<std::uint64_t, std::shared_ptr<Handler>> handlers_;
  std::uint64_t last_id_ = 0;
  std::uint64_t running_ = 0;
  std::thread::id thread_id_;
};

}  // namespace vorlix
