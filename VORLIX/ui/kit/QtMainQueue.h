#pragma once

// The main queue of the GUI, on Qt's event loop: posts are queued calls to
// an object of the main thread, timers are precise QTimers, and watched
// descriptors QSocketNotifiers. While it lives it is the installed queue (the
// one before it comes back when it goes). Made on the main thread once the
// QApplication exists.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>

#include "base/MainQueue.h"

class QObject;
class QSocketNotifier;
class QTimer;

namespace vorlix::ui {

class QtMainQueue final : public MainQueue {
 public:
  QtMainQueue();
  ~QtMainQueue() override;
  QtMainQueue(const QtMainQueue&) = delete;
  QtMainQueue& operator=(const QtMainQueue&) = delete;

  void post(std::function<void()> fn) override;
  TimerId startTimer(std::chrono::nanoseconds interval, bool repeating, std::function<void()> fn) override;
  void cancel(TimerId timer) override;
  WatchId watchFd(int fd, FdEvents events, std::function<void(FdEvents)> fn) override;
  void unwatch(WatchId watch) override;
  std::chrono::steady_clock::time_point now() const override;
  std::chrono::system_clock::time_point wallNow() const override;

  // Runs the posts made so far and those they make, for a teardown after
  // which no event loop runs: a post the core made must run to free what it
  // carries. A job that keeps posting itself is left after a bounded number
  // of rounds, so that quitting never hangs.
  void runPosted();

 private:
  struct Timer {
    QTimer* timer;
    std::shared_ptr<std::function<void()>> fn;
  };
  struct Watch {
    // One notifier for each kind of readiness watched.
    QSocketNotifier* readable = nullptr;
    QSocketNotifier* writable = nullptr;
  };

  void fire(std::uint64_t timer);
  QSocketNotifier* notifier(int fd, FdEvents kind, const std::shared_ptr<std::function<void(FdEvents)>>& fn);

  MainQueue* previous_;
  // Parent of the timers and notifiers, and receiver of the posts.
  std::unique_ptr<QObject> context_;
  std::atomic<std::size_t> posted_not_run_ = 0;
  std::uint64_t last_id_ = 0;
  std::map<std::uint64_t, Timer> timers_;
  std::map<std::uint64_t, Watch> watches_;
};

}  // namespace vorlix::ui
