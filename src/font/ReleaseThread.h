#pragma once

// The thread that releases what shaping made, so that the renderer thread
// never pays for it. A shaper collects (release function, object) pairs
// through a frame and hands them over once, as one batch; the thread, named
// "cf_release", releases each batch in order. It lives in an event loop of
// its own, woken by one wakeup and ended by another.

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "platform/BlockingQueue.h"
#include "platform/loop/Async.h"
#include "platform/loop/Completion.h"
#include "platform/loop/EventLoop.h"

namespace nimbrel::font {

struct ReleaseObject {
  void (*release)(void* object) noexcept;
  void* object;
};

// Objects and the allocator of their array, which the batch owns.
struct ReleaseBatch {
  ReleaseObject* objects;
  std::uint32_t count;
  Allocator* allocator;

  std::span<ReleaseObject> items() const noexcept { return {objects, count}; }
};

// Releases every object in order, then frees the array.
void dispose(const ReleaseBatch& batch) noexcept;

class ReleaseThread {
 public:
  static constexpr std::uint32_t mailbox_slots = 64;
  // How long a hand-over waits for a slot in a full mailbox before it
  // releases its batch itself.
  static constexpr std::chrono::milliseconds full_mailbox_wait{10};

  // Makes the record from `allocator` and starts the thread. The event
  // loop's errors; MachPortAllocFailed; OutOfMemory; SystemResources or
  // Unexpected when the thread cannot start. Nothing is left behind.
  [[nodiscard]] static Result<ReleaseThread*> create(Allocator& allocator) noexcept;
  // Stops and joins the thread, releases batches it left queued, and frees
  // the record.
  static void destroy(ReleaseThread* thread) noexcept;

  // Queues the batch and wakes the thread. When the mailbox stays full for
  // the bounded wait, the batch is released here instead.
  void handOver(ReleaseBatch batch) noexcept;

  // Once set, batches are taken out without releasing their objects: the
  // thread's loop has failed, and what it would release may be unsound.
  std::atomic<bool> drain = false;

 private:
  using Mailbox = platform::BlockingQueue<ReleaseBatch, mailbox_slots>;

  ReleaseThread(Allocator& allocator, platform::EventLoop&& loop, platform::Async&& wakeup,
                platform::Async&& stop) noexcept;
  friend class nimbrel::Allocator;

  static void* main(void* start) noexcept;
  void run() noexcept;
  static platform::CallbackAction onWakeup(void* userdata, platform::EventLoop& loop,
                                           platform::Completion& completion,
                                           platform::OperationResult result) noexcept;
  static platform::CallbackAction onStop(void* userdata, platform::EventLoop& loop,
                                         platform::Completion& completion,
                                         platform::OperationResult result) noexcept;
  void receive() noexcept;

  Allocator& allocator_;
  platform::EventLoop loop_;
  platform::Completion wakeup_wait_;
  platform::Completion stop_wait_;
  Mailbox mailbox_;
  platform::Async wakeup_;
  platform::Async stop_;
  pthread_t handle_{};
};

}  // namespace nimbrel::font
