/*
 * Turns a poll loop on the main thread, woken through an eventfd that it shares with the post box.
 * A turn works out how long it may wait, polls the descriptors, runs the posts taken and then
 * fires the timers due. `run` repeats turns until it sees the flag that `stop` sets, then clears
 * it so that the queue can run again.
 */
#include "base/LoopMainQueue.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/Logger.h"
#include "base/MainThread.h"

namespace vorlix {

namespace {

const Logger queue_logger{"main-queue"};

}  // namespace

// `posts_` is built from `wake_fd_`, so the descriptor must stay declared before it.
LoopMainQueue::LoopMainQueue() : wake_fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), posts_(wake_fd_) {
  if (wake_fd_ < 0) {
    queue_logger.fault("cannot make the main loop's eventfd: {}", std::strerror(errno));
    std::abort();
  }
}

LoopMainQueue::~LoopMainQueue() { ::close(wake_fd_); }

void LoopMainQueue::post(std::function<void()> fn) { posts_.push(std::move(fn)); }

TimerId LoopMainQueue::startTimer(std::chrono::nanoseconds interval, bool repeating, std::function<void()> fn) {
  assertMainThread("LoopMainQueue::startTimer");
  return timers_.start(now(), interval, repeating, std::move(fn));
}

void LoopMainQueue::cancel(TimerId timer) {
  assertMainThread("LoopMainQueue::cancel");
  timers_.cancel(timer);
}

WatchId LoopMainQueue::watchFd(int fd, FdEvents events, std::function<void(FdEvents)> fn) {
  assertMainThread("LoopMainQueue::watchFd");
  return watches_.add(fd, events, std::move(fn));
}

void LoopMainQueue::unwatch(WatchId watch) {
  assertMainThread("LoopMainQueue::unwatch");
  watches_.remove(watch);
}

std::chrono::steady_clock::time_point LoopMainQueue::now() const { return std::chrono::steady_clock::now(); }

std::chrono::system_clock::time_point LoopMainQueue::wallNow() const { return std::chrono::system_clock::now(); }

void LoopMainQueue::run() {
  assertMainThread("LoopMainQueue::run");
  while (!stopping_.load()) turn();
  stopping_.store(false);
}

void LoopMainQueue::stop() {
  // The flag is set before the post, so that the turn the post wakes is followed by a check that
  // finds it.
  stopping_.store(true);
  // An empty closure wakes the loop and runs as nothing.
  posts_.push([] {});
}

void LoopMainQueue::turn() {
  std::optional<std::chrono::nanoseconds> timeout;
  if (!posts_.empty()) {
    timeout = std::chrono::nanoseconds(0);
  } else if (const auto deadline = timers_.nextDeadline()) {
    // A timer 5 ms overdue gives a wait of 0, not -5 ms.
    timeout = std::max(*deadline - now(), std::chrono::nanoseconds(0));
  }
  if (watches_.poll(timeout, wake_fd_)) {
    std::uint64_t count;
    // Reading resets the eventfd's counter; left alone, it would stay readable and end each later
    // wait at once.
    [[maybe_unused]] const ssize_t read = ::read(wake_fd_, &count, sizeof count);
  }
  for (auto& fn : posts_.takeAll()) fn();
  // One time serves the whole loop, so slow callbacks do not move the limit forward.
  const auto turn_time = now();
  while (timers_.fireNext(turn_time)) {
  }
}

}  // namespace vorlix
