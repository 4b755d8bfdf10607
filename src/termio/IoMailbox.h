#pragma once

// A surface's io thread mailbox and the wakeup its event loop waits on. Any
// thread sends; only the io thread pops.

#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/loop/Async.h"
#include "termio/BlockingQueue.h"
#include "termio/IoMessage.h"

namespace nimbrel::termio {

class IoMailbox {
 public:
  explicit IoMailbox(platform::Async wakeup) noexcept : wakeup_(std::move(wakeup)) {}

  // Queues the message, which the mailbox then owns. When the mailbox is
  // full it wakes the io thread to drain it and waits for room; `held`, a
  // mutex the caller holds (the surface's renderer-state mutex, which the io
  // thread takes to apply output), is released for that wait and held again
  // on return. Only when the io thread cannot be woken is the message
  // dropped, with a log line.
  void send(const IoMessage& message, std::mutex* held) noexcept;
  // The send of the threads a stopping surface joins, which must not wait
  // for good on an io thread that is going away: as send, but the wait for
  // room is taken in short slices and given up once `stop` is set. True when
  // the message was queued; otherwise it has been disposed of.
  bool sendBounded(const IoMessage& message, std::mutex* held, const std::atomic<bool>& stop) noexcept;

  // Wakes the io thread after sending; a failure is logged.
  void notify() const noexcept;

  // The oldest message; io thread only.
  std::optional<IoMessage> pop() noexcept { return queue_.pop(); }
  // The messages queued and those whose senders wait for room, right now.
  std::uint64_t backlog() noexcept { return queue_.backlog(); }

  const platform::Async& wakeup() const noexcept { return wakeup_; }

 private:
  // Asks the io thread to make room; false, with the message disposed of
  // and a log line, when it cannot be woken.
  bool wakeForRoom(const IoMessage& message) const noexcept;

  BlockingQueue<IoMessage> queue_;
  platform::Async wakeup_;
};

}  // namespace nimbrel::termio
