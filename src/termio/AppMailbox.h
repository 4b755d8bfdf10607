#pragma once

// The core app's mailbox: any thread queues work for the main thread here and
// the application's wakeup callback asks it to drain. Only the main thread
// pops.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

#include "termio/AppMessage.h"
#include "termio/BlockingQueue.h"

namespace nimbrel::termio {

class AppMailbox {
 public:
  // The application's wakeup callback with its user data; called from any
  // thread after a push, never under the mailbox's lock.
  struct Wakeup {
    void (*callback)(void* userdata) = nullptr;
    void* userdata = nullptr;
  };

  explicit AppMailbox(Wakeup wakeup) noexcept : wakeup_(wakeup) {}

  // Queues a surface message and calls the wakeup, also when the message was
  // not queued. The count after the push, or 0: the message then stays the
  // caller's to dispose of.
  std::uint32_t push(SurfaceRef surface, const SurfaceMessage& message, PushMode mode) noexcept;

  // Queues any app message (quit, open_config, a redraw) and calls the
  // wakeup, as push does. The count after the push, or 0.
  std::uint32_t pushMessage(const AppMessage& message, PushMode mode) noexcept;

  // The push of threads the main thread joins (io, renderer, search): they
  // must never wait for good on a mailbox only the main thread drains. Waits
  // in 10 ms steps while `stop` is clear, and gives up, with a warning, after
  // `give_up_after`. 0 as for push.
  std::uint32_t pushBounded(SurfaceRef surface, const SurfaceMessage& message, const std::atomic<bool>& stop,
                            std::chrono::nanoseconds give_up_after = std::chrono::seconds(1)) noexcept;

  // The oldest message; main thread only.
  std::optional<AppMessage> pop() noexcept { return queue_.pop(); }
  // The messages queued and those whose senders wait for room, right now.
  std::uint64_t backlog() noexcept { return queue_.backlog(); }

 private:
  BlockingQueue<AppMessage> queue_;
  Wakeup wakeup_;
};

}  // namespace nimbrel::termio
