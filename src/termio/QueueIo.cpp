/*
 * Sends a message to the surface's mailbox and notifies it, except that a read-only surface's
 * writes are disposed of unsent.
 */
#include "termio/QueueIo.h"

namespace nimbrel::termio {

void queueIo(const SurfaceIo& surface, const IoMessage& message, MutexState state) noexcept {
  if (surface.readonly && message.isWrite()) {
    dispose(message);
    return;
  }
  surface.mailbox.send(message, state == MutexState::locked ? &surface.renderer_state : nullptr);
  surface.mailbox.notify();
}

}  // namespace nimbrel::termio
