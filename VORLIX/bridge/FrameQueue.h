#pragma once

// The frames a surface's canvas holds: at most the one shown and one
// pending. A pending frame that a newer one replaces goes back at once,
// never drawn; after a paint, the frame shown before it goes back with the
// canvas's fence; detaching the canvas gives back everything. Main thread.
//
//   const PresentedFrame* frame = queue.beginPaint();
//   ... draw frame, when there is one ...
//   queue.endPaint(queue.awaitsFence() ? makeFence() : nullptr);

#include <optional>

#include "base/Signal.h"
#include "bridge/PresentedFrame.h"

namespace vorlix {

class FrameQueue {
 public:
  FrameQueue() = default;
  FrameQueue(const FrameQueue&) = delete;
  FrameQueue& operator=(const FrameQueue&) = delete;
  // Gives back what it holds.
  ~FrameQueue() { detach(); }

  // A frame the core presented becomes the pending one.
  void present(const PresentedFrame& frame);

  // Starts a paint: the pending frame, when there is one, becomes the shown
  // one. The frame to draw, or null when there is none.
  const PresentedFrame* beginPaint();
  // Whether the paint begun gives back a frame, so that endPaint wants a fence.
  bool awaitsFence() const { return retired_.has_value(); }
  // Ends the paint: the frame shown before it goes back with `fence`.
  void endPaint(void* fence);

  // The canvas went: every frame goes back, without a fence.
  void detach();

  const PresentedFrame* shown() const { return shown_ ? &*shown_ : nullptr; }
  const PresentedFrame* pending() const { return pending_ ? &*pending_ : nullptr; }

  // After every present: the canvas schedules a paint.
  Signal<> presented;

 private:
  std::optional<PresentedFrame> shown_;
  std::optional<PresentedFrame> pending_;
  // Shown until the paint begun; given back when it ends.
  std::optional<PresentedFrame> retired_;
};

}  // namespace vorlix
