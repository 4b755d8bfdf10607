#pragma once

// A wakeup another thread sends to a waiting event loop: an eventfd the loop
// watches for reading. Notifications collapse: however many arrive before the
// loop drains, it wakes once.

#include "base/Error.h"
#include "platform/loop/Completion.h"

namespace nimbrel::platform {

class EventLoop;

class Async {
 public:
  // MachPortAllocFailed when no eventfd can be had.
  [[nodiscard]] static Result<Async> init() noexcept;
  // A second handle on the same wakeup, for a holder that outlives this
  // one's owner. MachPortAllocFailed when no descriptor can be had.
  [[nodiscard]] Result<Async> duplicate() const noexcept;

  Async(Async&& other) noexcept;
  Async& operator=(Async&& other) noexcept;
  Async(const Async&) = delete;
  Async& operator=(const Async&) = delete;
  ~Async();

  // Never blocks; callable from any thread. A wakeup already pending counts
  // as success. Any other failure is logged and is MachMsgFailed.
  [[nodiscard]] Result<void> notify() const noexcept;

  // Has `loop` call `callback` on its thread when a wakeup arrives, through
  // `completion`. The callback drains first, then acts; it returns `rearm`
  // to keep listening.
  void wait(EventLoop& loop, Completion& completion, void* userdata, Callback callback) const noexcept;

  // Takes every pending wakeup, on the loop's thread before it acts on one.
  // A failure is logged; the loop may then wake once more than needed.
  void drain() const noexcept;

  // The descriptor the loop waits on for reading.
  int fd() const noexcept { return fd_; }

 private:
  explicit Async(int fd) noexcept : fd_(fd) {}

  int fd_ = -1;
};

}  // namespace nimbrel::platform
