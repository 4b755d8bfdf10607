#pragma once

// The one fan-out of the panes' raw output: whoever wants what a pane's
// child writes to its pseudo-terminal subscribes here and gets every chunk,
// in order, on one serial queue shared by all panes, away from the core's
// thread and the main thread. The core's callback is installed on a
// surface only while it has subscribers; each chunk is copied once, however
// many there are. Subscribing, releasing and reporting a surface freed are
// main-thread calls; handlers run on the delivery queue.

#include <nimbrel/nimbrel.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>

#include "base/UUID.h"

namespace vorlix {

class SerialQueue;

class PaneOutputTap {
  struct Entry;

 public:
  // One chunk, the same buffer for every handler of the pane.
  using Bytes = std::span<const std::uint8_t>;
  using Handler = std::function<void(Bytes)>;
  // Sets a surface's output callback, or removes it (null context and callback).
  using Installer = std::function<void(nimbrel_surface_t, void* context, nimbrel_output_tap_cb)>;

  // Owned by its subscriber: releasing it, or letting it go, unsubscribes.
  class Subscription {
   public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept;
    ~Subscription() { release(); }

    // The last subscription of a pane removes the core's callback; once the
    // surface was reported freed, only the handler goes.
    void release();

   private:
    friend class PaneOutputTap;
    Subscription(std::weak_ptr<Entry> entry, UUID id) : entry_(std::move(entry)), id_(id) {}

    std::weak_ptr<Entry> entry_;
    UUID id_;
  };

  // Made on first use and never destroyed: the core may call it late.
  static PaneOutputTap& shared();

  // The shared tap installs through the core; a test's may watch that.
  explicit PaneOutputTap(Installer installer);
  PaneOutputTap(const PaneOutputTap&) = delete;
  PaneOutputTap& operator=(const PaneOutputTap&) = delete;
  // Removes the callbacks still installed, whose surfaces must still live,
  // and delivers what was queued.
  ~PaneOutputTap();

  [[nodiscard]] Subscription subscribe(nimbrel_surface_t surface, Handler handler);
  // Before a surface is freed: its callback goes, and its subscriptions
  // never reach it again. A new surface at the same address starts afresh.
  void surfaceWillFree(nimbrel_surface_t surface);
  // Returns once every chunk queued so far was delivered.
  void waitForDeliveries();

 private:
  static void deliver(void* context, const std::uint8_t* bytes, std::size_t count);
  SerialQueue& deliveries();

  const Installer install_;
  // Guards `entries_` only; never held with an entry's lock.
  std::mutex lock_;
  std::map<nimbrel_surface_t, std::shared_ptr<Entry>> entries_;
  std::once_flag deliveries_made_;
  std::unique_ptr<SerialQueue> deliveries_;
};

}  // namespace vorlix
