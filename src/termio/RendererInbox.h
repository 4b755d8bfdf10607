#pragma once

// What the io side asks of the surface's renderer thread, whose mailbox lives
// above this module. The renderer is woken through its own Async afterwards.

#include <atomic>

#include "termio/SurfaceSize.h"

namespace nimbrel::termio {

class RendererInbox {
 public:
  virtual ~RendererInbox() = default;

  // Queues a resize, waiting for room in slices until `stopping` is set;
  // false when it was dropped.
  virtual bool pushResize(const SurfaceSize& size, const std::atomic<bool>& stopping) noexcept = 0;
  // Queues a cursor-blink reset without waiting; false when the mailbox was
  // full and it was dropped.
  virtual bool pushResetCursorBlink() noexcept = 0;
};

}  // namespace nimbrel::termio
