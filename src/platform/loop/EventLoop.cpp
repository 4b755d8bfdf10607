/*
 * Runs completions on one thread, tick by tick. add only queues; a tick first applies
 * cancellations, then starts what was submitted, and then loops over due timers, finished results
 * and epoll events, calling the callbacks from there. A completion's state says where it is, and
 * its single next link means that it can be in only one queue at a time. active_ counts what the
 * loop still has to wait for or report, and each path that ends a completion must take it off
 * exactly once.
 */
#include "platform/loop/EventLoop.h"

#include <sys/socket.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include "base/EnumText.h"
#include "platform/log/Log.h"
#include "platform/loop/LoopErrors.h"

namespace nimbrel::platform {

namespace {

constexpr Scope loop_scope = "corvane_kqueue";

// A tick handles at most this many ready descriptors per wait.
constexpr std::size_t event_capacity = 256;

// Through syscall: glibc 2.36's <sys/pidfd.h> declares pidfd_open without C
// linkage.
int openPidfd(pid_t pid) noexcept { return int(syscall(SYS_pidfd_open, pid, 0)); }

}  // namespace

std::optional<MonotonicTime> monotonicClock() noexcept {
  timespec now{};
  if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) return std::nullopt;
  return MonotonicTime{now.tv_sec, now.tv_nsec};
}

// The completion must not be in another queue, since overwriting next would cut that queue's
// chain.
void EventLoop::Queue::push(Completion& completion) noexcept {
  completion.next = nullptr;
  if (tail == nullptr) {
    head = &completion;
  } else {
    tail->next = &completion;
  }
  tail = &completion;
}

Completion* EventLoop::Queue::pop() noexcept {
  Completion* first = head;
  if (first == nullptr) return nullptr;
  head = first->next;
  if (head == nullptr) tail = nullptr;
  first->next = nullptr;
  return first;
}

// Hands over the chain with its links intact. The walkers read and clear each next before they
// handle a completion, because handling it may push it onto another queue.
Completion* EventLoop::Queue::takeAll() noexcept {
  Completion* first = head;
  head = tail = nullptr;
  return first;
}

EventLoop::EventLoop(EpollSet epoll, Async wakeup, Clock clock) noexcept
    : epoll_(std::move(epoll)), wakeup_(std::move(wakeup)), clock_(clock), now_(clock().value_or(MonotonicTime{})) {}

// If the second step fails, the epoll set made by the first is closed by its destructor. The
// wakeup is not watched yet; the first tick does that.
Result<EventLoop> EventLoop::init(Clock clock) noexcept {
  EpollSet epoll = TRY(EpollSet::create());
  Async wakeup = TRY(Async::init());
  return EventLoop(std::move(epoll), std::move(wakeup), clock);
}

// A cancel skips the submission queue and goes straight to the cancellations, which a tick handles
// first. An operation added and then cancelled before the next tick is therefore never started.
void EventLoop::add(Completion& completion) noexcept {
  if (completion.kind() == OperationKind::cancel) {
    start(completion);
    return;
  }
  completion.state = CompletionState::adding;
  submissions_.push(completion);
}

Result<void> EventLoop::run(RunMode mode) noexcept {
  switch (mode) {
    case RunMode::no_wait:
      return tick(false);
    case RunMode::once:
      return tick(true);
    // One tick may end with work left over, such as a completion that its callback rearmed into
    // the submission queue, so the queues are checked as well as active_.
    case RunMode::until_done:
      while (!stopped_ && (active_ > 0 || !submissions_.empty() || !completions_.empty())) TRY(tick(true));
      return {};
  }
  return {};
}

// --- Starting -------------------------------------------------------------

void EventLoop::finishNow(Completion& completion, OperationResult result) noexcept {
  // Neither state nor active_ changes here. callQueued later takes one off active_ only when it
  // finds the state active, so a completion that is still counted must be queued as active, and
  // one that is not must have another state.
  completion.result = result;
  completions_.push(completion);
}

void EventLoop::start(Completion& completion) noexcept {
  completion.result.reset();
  if (completion.pool) {
    // No loop has a worker pool: the operation fails as its start would
    // have failed with EPERM.
    ++active_;
    completion.state = CompletionState::active;
    finishNow(completion, fail(failedStart(completion.kind(), EPERM)));
    return;
  }
  switch (completion.kind()) {
    case OperationKind::noop:
      // A noop ends here: it is not counted and its callback is not called.
      completion.state = CompletionState::dead;
      return;
    case OperationKind::accept:
    case OperationKind::read:
    case OperationKind::write:
    case OperationKind::pread:
    case OperationKind::pwrite:
    case OperationKind::send:
    case OperationKind::recv:
    case OperationKind::sendto:
    case OperationKind::recvfrom:
    case OperationKind::machport:
      startWaiting(completion, *watchOf(completion));
      return;
    case OperationKind::connect:
      startConnect(completion);
      return;
    case OperationKind::proc:
      startProc(completion);
      return;
    case OperationKind::close: {
      // Out of epoll first: a duplicate of the descriptor would keep its
      // entry alive after the close.
      const int fd = std::get<operation::Close>(completion.operation).fd;
      epoll_.forget(fd);
      close(fd);
      finishNow(completion, OperationValue{});
      return;
    }
    case OperationKind::shutdown: {
      const auto& shutdown = std::get<operation::Shutdown>(completion.operation);
      const bool done = ::shutdown(shutdown.socket, int(shutdown.how)) == 0;
      finishNow(completion, done ? OperationResult(OperationValue{}) : fail(Error::Unexpected));
      return;
    }
    case OperationKind::timer: {
      Timer& timer = std::get<Timer>(completion.operation);
      // The heap hands back timers, not completions; fireTimers gets from one to the other through
      // this pointer.
      timer.completion = &completion;
      timers_.insert(timer);
      ++active_;
      completion.state = CompletionState::active;
      return;
    }
    case OperationKind::cancel:
      // Counted until its own callback has run, so that run(until_done) does not end before the
      // cancel is reported.
      ++active_;
      completion.state = CompletionState::active;
      cancellations_.push(completion);
      return;
  }
}

// An operation epoll accepts is counted and waits for serve. Otherwise it already has its result,
// stays uncounted, and is called back from the completion queue in the same tick.
void EventLoop::startWaiting(Completion& completion, Watch watch) noexcept {
  const int error = epoll_.arm(watch, completion, false);
  if (error == 0) {
    ++active_;
    completion.state = CompletionState::active;
  } else if (error == EPERM) {
    // A descriptor epoll cannot watch, such as a regular file, is always ready.
    finishNow(completion, perform(completion));
  } else {
    finishNow(completion, fail(failedStart(completion.kind(), error)));
  }
}

void EventLoop::startConnect(Completion& completion) noexcept {
  const auto& connect = std::get<operation::Connect>(completion.operation);
  const int error = connectNow(connect);
  if (error == 0) {
    finishNow(completion, OperationValue{});
  } else if (error == EINPROGRESS || error == EAGAIN) {
    // When the socket turns writable, perform reads the outcome from SO_ERROR instead of
    // connecting again.
    startWaiting(completion, Watch{connect.socket, Direction::write});
  } else {
    finishNow(completion, fail(Error::Unexpected));
  }
}

// The pidfd becomes readable when the process ends, which lets an exit be waited for like any
// other descriptor.
void EventLoop::startProc(Completion& completion) noexcept {
  auto& proc = std::get<operation::Proc>(completion.operation);
  const int pidfd = openPidfd(proc.pid);
  if (pidfd < 0) {
    finishNow(completion, fail(failedStart(OperationKind::proc, errno)));
    return;
  }
  if (const int error = epoll_.arm(Watch{pidfd, Direction::read}, completion, true); error != 0) {
    // The set takes over the pidfd only when arm succeeds, so after a refusal it has to be closed
    // here.
    close(pidfd);
    finishNow(completion, fail(failedStart(OperationKind::proc, error)));
    return;
  }
  proc.pidfd = pidfd;
  ++active_;
  completion.state = CompletionState::active;
}

// --- Stopping -------------------------------------------------------------

void EventLoop::endWait(Completion& completion, Watch watch) noexcept {
  epoll_.disarm(watch, completion);
  // The set closed the pidfd it owned.
  if (auto* proc = std::get_if<operation::Proc>(&completion.operation); proc != nullptr && proc->pidfd == watch.fd) {
    // Forgotten because the kernel may give the same number to another descriptor as soon as it is
    // closed.
    proc->pidfd = -1;
  }
}

void EventLoop::stopCompletion(Completion& completion) noexcept {
  // Its result waits for the callback already.
  if (completion.state == CompletionState::active && completion.result) return;
  if (Timer* timer = std::get_if<Timer>(&completion.operation)) {
    stopTimer(completion, *timer);
    return;
  }
  if (completion.state != CompletionState::active) return;
  const std::optional<Watch> watch = watchOf(completion);
  // A cancel that is itself still queued is active too, but has no watch, and so is left alone.
  if (!watch || !epoll_.holds(*watch, completion)) return;
  // Taken off now, not at the callback: submitQueued will set the state to dead, so callQueued
  // does not count it down again. With one active operation, active_ goes from 1 to 0 here and
  // stays 0 through the Canceled callback.
  decrementActive();
  completion.state = CompletionState::deleting;
  submissions_.push(completion);
}

// Also reached from submitQueued for a timer cancelled before it started. That one is not in the
// heap, so it only gets its cancellation callback.
void EventLoop::stopTimer(Completion& completion, Timer& timer) noexcept {
  if (completion.state == CompletionState::active) {
    timers_.remove(timer);
    if (timer.reset) {
      // Moved, not cancelled: it starts again with its new deadline.
      timer.deadline = *std::exchange(timer.reset, std::nullopt);
      // add puts it back as adding and start counts it again, so the count has to drop in between.
      // As cancelQueued runs before submitQueued, the timer is back in the heap within the same
      // tick.
      decrementActive();
      add(completion);
      return;
    }
  }
  // A timer taken from the heap keeps the state active, and callQueued takes it off the count.
  finishNow(completion, OperationValue{.trigger = TimerTrigger::cancellation});
}

void EventLoop::decrementActive() noexcept {
  if (active_ == 0) {
    log(Level::error, loop_scope, "active count would go below zero");
    std::abort();
  }
  --active_;
}

// --- The tick -------------------------------------------------------------

void EventLoop::cancelQueued() noexcept {
  for (Completion* cancel = cancellations_.takeAll(); cancel != nullptr;) {
    Completion* next = std::exchange(cancel->next, nullptr);
    if (Completion* target = std::get<operation::Cancel>(cancel->operation).target) {
      switch (target->state) {
        case CompletionState::adding:
          // Still queued to start: a reset timer starts at its new deadline;
          // anything else is dropped by the submission walk.
          if (Timer* timer = std::get_if<Timer>(&target->operation); timer != nullptr && timer->reset) {
            timer->deadline = *std::exchange(timer->reset, std::nullopt);
          } else {
            target->state = CompletionState::dead;
          }
          break;
        case CompletionState::active:
          stopCompletion(*target);
          break;
        case CompletionState::dead:
        case CompletionState::deleting:
          break;
      }
    }
    // A cancel succeeds even when its target is null, dead or already being deleted. A stopped
    // timer was queued just before this and is called before the cancel; a stopped descriptor wait
    // gets its Canceled result in submitQueued and is called after it.
    finishNow(*cancel, OperationValue{});
    cancel = next;
  }
}

void EventLoop::submitQueued() noexcept {
  for (Completion* completion = submissions_.takeAll(); completion != nullptr;) {
    Completion* next = std::exchange(completion->next, nullptr);
    switch (completion->state) {
      case CompletionState::adding:
        start(*completion);
        break;
      case CompletionState::deleting:
        // A completion becomes deleting only after watchOf gave a value for it, so the dereference
        // holds. The wait ends before the result is queued, so that no event can still serve it.
        endWait(*completion, *watchOf(*completion));
        completion->state = CompletionState::dead;
        finishNow(*completion, fail(Error::Canceled));
        break;
      case CompletionState::dead:
        // Cancelled before it started.
        stopCompletion(*completion);
        break;
      case CompletionState::active:
        log(Level::error, loop_scope, "invalid state in submission queue state={}", enumText(completion->state));
        break;
    }
    completion = next;
  }
}

bool EventLoop::fireTimers(bool& handled) noexcept {
  // The comparison is strict: a timer whose deadline equals now_ is not due yet.
  for (Timer* timer = timers_.peek(); timer != nullptr && timer->deadline.total() < now_.total();
       timer = timers_.peek()) {
    timers_.pop();
    Completion& completion = *timer->completion;
    // Off the heap, dead and uncounted before the callback runs, so that the callback can add the
    // same completion again.
    completion.state = CompletionState::dead;
    decrementActive();
    handled = true;
    const CallbackAction action = completion.callback(completion.userdata, *this, completion,
                                                      OperationValue{.trigger = TimerTrigger::expiration});
    // Again with the deadline it now holds, unless the callback added it anew.
    if (action == CallbackAction::rearm && completion.state == CompletionState::dead) start(completion);
    if (stopped_) return true;
  }
  return false;
}

bool EventLoop::callQueued(bool& handled) noexcept {
  while (Completion* completion = completions_.pop()) {
    // Read before the callback, because the state is reset for it and the completion may be gone
    // once disarm is returned.
    const bool was_active = completion->state == CompletionState::active;
    // Cleared as it is taken, since stopCompletion treats an active completion that has a result
    // as one already queued here.
    const OperationResult result = *std::exchange(completion->result, std::nullopt);
    completion->state = CompletionState::dead;
    handled = true;
    const CallbackAction action = completion->callback(completion->userdata, *this, *completion, result);
    if (was_active) decrementActive();
    // Nothing of it is left in the loop: keeping it means starting it again.
    if (action == CallbackAction::rearm && completion->state == CompletionState::dead) add(*completion);
    if (stopped_) return true;
  }
  return false;
}

bool EventLoop::serve(Completion& completion, Watch watch) noexcept {
  // Dead during the callback, so that a state changed by adding the completion again can be
  // noticed afterwards.
  completion.state = CompletionState::dead;
  const OperationResult result = perform(completion);
  const CallbackAction action = completion.callback(completion.userdata, *this, completion, result);
  if (action == CallbackAction::rearm && completion.state == CompletionState::dead) {
    // Its entry is still in place.
    completion.state = CompletionState::active;
  } else {
    // Also taken when the callback added the completion itself: the old wait ends here, and the
    // queued submission arms a new one on the next tick. The watch from before the callback is
    // used because the record may have been refilled.
    endWait(completion, watch);
    decrementActive();
  }
  return stopped_;
}

bool EventLoop::serveEvent(const epoll_event& event, bool& handled) noexcept {
  if (event.data.u64 == 0) {
    // Not counted as handled: a waiting tick goes round again, checks stopped_, and waits on if
    // there is still something active.
    wakeup_.drain();
    return false;
  }
  // An error or a hang-up serves both directions, so one event can call a waiting recv and then a
  // waiting send.
  for (const Direction direction : {Direction::read, Direction::write}) {
    Completion* completion = epoll_.ready(event, direction);
    if (completion == nullptr) continue;
    handled = true;
    if (serve(*completion, *watchOf(*completion))) return true;
  }
  return false;
}

int EventLoop::waitTimeout(bool wait, bool handled) const noexcept {
  // Once something was handled, or when the caller does not want to wait, epoll is only polled.
  if (!wait || handled) return 0;
  const Timer* next = timers_.peek();
  // With no timer to wake for, the wait lasts until a descriptor or the wakeup is ready.
  if (next == nullptr) return -1;
  const std::uint64_t deadline = next->deadline.total();
  const std::uint64_t now = now_.total();
  // Also keeps the unsigned subtraction below from wrapping around.
  if (deadline <= now) return 0;
  // Rounded up: waking before the deadline would only spin until it.
  const std::uint64_t milliseconds = (deadline - now + 999'999) / 1'000'000;
  // A wait cut to INT_MAX ends early, and the tick then computes what is left.
  return milliseconds > INT_MAX ? INT_MAX : int(milliseconds);
}

void EventLoop::refreshNow() noexcept {
  // When the clock fails, the last time read stays in use.
  if (const std::optional<MonotonicTime> now = clock_()) now_ = *now;
}

Result<void> EventLoop::tick(bool wait) noexcept {
  if (stopped_) return {};
  // A callback that calls run again gets this error; otherwise the inner tick would work on the
  // queues in the middle of the outer one.
  if (in_run_) return fail(Error::NestedRunsNotAllowed);
  in_run_ = true;
  if (!initialised_) {
    initialised_ = true;
    if (const int error = epoll_.watchWakeup(wakeup_.fd()); error != 0) {
      // Reset so that the next tick tries to watch the wakeup again.
      initialised_ = false;
      in_run_ = false;
      return fail(loop_errors::ofLoopCall(error));
    }
  }
  cancelQueued();
  submitQueued();

  bool handled = false;
  std::array<epoll_event, event_capacity> events;
  while (!stopped_) {
    refreshNow();
    // A waiting tick goes on while something is active and nothing has been handled, a polling
    // tick while something is active, and both while results are queued. With active_ at 0 and no
    // results the tick ends, as waiting could block for good.
    if (!(active_ > 0 && (!wait || !handled)) && completions_.empty()) break;
    // Timers and queued results come before the wait, because epoll knows of neither and could
    // block while they are ready.
    if (fireTimers(handled) || callQueued(handled)) break;
    const int count = epoll_.wait(events, waitTimeout(wait, handled));
    if (count < 0) {
      in_run_ = false;
      return fail(loop_errors::ofLoopCall(errno));
    }
    // Callbacks of what woke the wait see the time after it.
    if (count > 0) refreshNow();
    bool stopped_by_callback = false;
    // Events left over after a stop are not lost: the entries are level-triggered, so epoll
    // reports them again for as long as they hold.
    for (int i = 0; i < count && !stopped_by_callback; ++i) stopped_by_callback = serveEvent(events[i], handled);
    if (stopped_by_callback || !wait) break;
  }
  in_run_ = false;
  return {};
}

}  // namespace nimbrel::platform
