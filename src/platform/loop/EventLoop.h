#pragma once

// The completion loop a waiting core thread lives in. Callers hand it
// Completion records; it starts them at its next tick, waits on epoll for the
// descriptors they need, keeps timers in its own heap, and calls each
// completion's callback on the loop's thread when the operation is done.
// Nothing here allocates: queues are intrusive, and a tick works from one
// array of 256 epoll events on its stack. One thread owns a loop; other
// threads reach it only through an Async.

#include <cstdint>
#include <optional>

#include "base/Error.h"
#include "platform/loop/Async.h"
#include "platform/loop/Completion.h"
#include "platform/loop/EpollSet.h"
#include "platform/loop/MonotonicTime.h"
#include "platform/loop/TimerHeap.h"

namespace nimbrel::platform {

enum class RunMode : std::uint8_t {
  // One tick that never blocks.
  no_wait,
  // One tick that blocks until something was handled.
  once,
  // Ticks while anything is active or queued, until stopped.
  until_done,
};

// Reads the monotonic time; none when the read fails, and the loop keeps
// the time it had.
using Clock = std::optional<MonotonicTime> (*)() noexcept;
// CLOCK_MONOTONIC.
std::optional<MonotonicTime> monotonicClock() noexcept;

class EventLoop {
 public:
  // ProcessFdQuotaExceeded, SystemFdQuotaExceeded or Unexpected for the epoll
  // descriptor; MachPortAllocFailed for the loop's own wakeup. Tests pass a
  // clock of their own.
  [[nodiscard]] static Result<EventLoop> init(Clock clock = monotonicClock) noexcept;

  EventLoop(EventLoop&&) noexcept = default;
  EventLoop& operator=(EventLoop&&) noexcept = default;
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  // Queues `completion` to start at the next tick; a cancel starts at once.
  void add(Completion& completion) noexcept;
  // The first error of a tick ends the run with it.
  [[nodiscard]] Result<void> run(RunMode mode) noexcept;
  // One pass; with `wait`, blocks until at least one completion was handled.
  // A tick from inside a callback is NestedRunsNotAllowed. The wait's errors:
  // EventNotFound, ProcessNotFound, SystemResources, AccessDenied.
  [[nodiscard]] Result<void> tick(bool wait) noexcept;
  // No callback runs after this; the tick and the run return.
  void stop() noexcept { stopped_ = true; }
  bool stopped() const noexcept { return stopped_; }
  // CLOCK_MONOTONIC as of the last pass.
  MonotonicTime now() const noexcept { return now_; }
  // How many completions are started and not yet finished.
  std::uint32_t active() const noexcept { return active_; }

 private:
  // A FIFO of completions linked through their `next`.
  struct Queue {
    Completion* head = nullptr;
    Completion* tail = nullptr;

    bool empty() const noexcept { return head == nullptr; }
    void push(Completion& completion) noexcept;
    Completion* pop() noexcept;
    // Empties the queue, returning its first element.
    Completion* takeAll() noexcept;
  };

  EventLoop(EpollSet epoll, Async wakeup, Clock clock) noexcept;

  void start(Completion& completion) noexcept;
  void startWaiting(Completion& completion, Watch watch) noexcept;
  void startProc(Completion& completion) noexcept;
  void startConnect(Completion& completion) noexcept;
  // Queues a result that is known at start for the completion's callback.
  void finishNow(Completion& completion, OperationResult result) noexcept;
  // Ends a started completion early: a cancel's work.
  void stopCompletion(Completion& completion) noexcept;
  void stopTimer(Completion& completion, Timer& timer) noexcept;
  void endWait(Completion& completion, Watch watch) noexcept;

  void cancelQueued() noexcept;
  void submitQueued() noexcept;
  // Each returns whether the loop was stopped by a callback.
  bool fireTimers(bool& handled) noexcept;
  bool callQueued(bool& handled) noexcept;
  bool serveEvent(const epoll_event& event, bool& handled) noexcept;
  bool serve(Completion& completion, Watch watch) noexcept;
  int waitTimeout(bool wait, bool handled) const noexcept;
  void refreshNow() noexcept;
  void decrementActive() noexcept;

  EpollSet epoll_;
  // Wakes the loop from outside; watched from the first tick, never
  // notified while no worker pool exists.
  Async wakeup_;
  Clock clock_;
  MonotonicTime now_;
  std::uint32_t active_ = 0;
  Queue submissions_;
  Queue cancellations_;
  Queue completions_;
  TimerHeap timers_;
  bool initialised_ = false;
  bool in_run_ = false;
  bool stopped_ = false;
};

}  // namespace nimbrel::platform
