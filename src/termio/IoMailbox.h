#pragma once

// A surface's io thread mailbox and the wakeup its event loop waits on. Any
// thread sends; only the io thread pops.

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

  // Wakes the io thread after sending; a failure is logged.
  void notify() const noexcept;

  // The oldest message; io thread only.
  std::optional<IoMessage> pop() noexcept { return queue_.pop(); }

  const platform::Async& wakeup() const noexcept { return wakeup_; }

 private:
  BlockingQueue<IoMessage> queue_;
  platform::Async wakeup_;
};

}  // namespace nimbrel::termio
