#pragma once

// The main thread's run loop as the application's logic sees it: closures
// posted from any thread, timers, and file descriptors watched for
// readiness (sockets, inotify and pipes reach the main thread this way).
// Everything but `post` is called on the main thread, and every callback runs
// there. The GUI installs a Qt-backed queue, the command-line roles and tools
// a LoopMainQueue, tests a ManualMainQueue.

#include <chrono>
#include <compare>
#include <cstdint>
#include <functional>

namespace vorlix {

struct TimerId {
  std::uint64_t value = 0;  // 0 is never a timer's

  explicit operator bool() const { return value != 0; }
  friend auto operator<=>(const TimerId&, const TimerId&) = default;
};

struct WatchId {
  std::uint64_t value = 0;  // 0 is never a watch's

  explicit operator bool() const { return value != 0; }
  friend auto operator<=>(const WatchId&, const WatchId&) = default;
};

enum class FdEvents : std::uint8_t { none = 0, readable = 1, writable = 2 };

constexpr FdEvents operator|(FdEvents a, FdEvents b) {
  return static_cast<FdEvents>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr FdEvents operator&(FdEvents a, FdEvents b) {
  return static_cast<FdEvents>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr bool any(FdEvents events) { return events != FdEvents::none; }

class MainQueue {
 public:
  virtual ~MainQueue() = default;

  // From any thread; runs `fn` on a later turn, in the order of the posts.
  virtual void post(std::function<void()> fn) = 0;
  // Runs `fn` once, `delay` from now.
  virtual TimerId postAfter(std::chrono::nanoseconds delay, std::function<void()> fn) {
    return startTimer(delay, false, std::move(fn));
  }
  // Runs `fn` after `interval`, and every `interval` after that when repeating.
  virtual TimerId startTimer(std::chrono::nanoseconds interval, bool repeating, std::function<void()> fn) = 0;
  // A timer that already fired, or was cancelled, is left alone.
  virtual void cancel(TimerId timer) = 0;
  // Calls `fn` with the ready subset of `events` while `fd` is ready. A hang-up
  // or an error reads as readable, so that the reader meets it.
  virtual WatchId watchFd(int fd, FdEvents events, std::function<void(FdEvents)> fn) = 0;
  virtual void unwatch(WatchId watch) = 0;

  virtual std::chrono::steady_clock::time_point now() const = 0;
  virtual std::chrono::system_clock::time_point wallNow() const = 0;

  // The installed queue; aborts when none was installed.
  static MainQueue& shared();
  static void install(MainQueue& queue);
  // For code that puts back what it replaced: the installed queue or null, and
  // installing one or none.
  static MainQueue* installed();
  static void install(MainQueue* queue);
};

}  // namespace vorlix
