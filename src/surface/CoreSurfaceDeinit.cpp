#include "platform/log/ErrorMessages.h"
#include "platform/log/Log.h"
#include "renderer/Thread.h"
#include "surface/CoreSurface.h"
#include "surface/SurfaceParts.h"
#include "termio/IoThread.h"

namespace nimbrel::surface {

void CoreSurface::deinit() noexcept {
  // Every thread joined below pushes into the app mailbox with a bounded
  // wait that this flag cuts short: the mailbox is drained by this thread.
  stopping = true;
  stopSearchThread();
  // A draw waiting for a frame the embedder holds would hold up the stop.
  if (parts != nullptr && parts->renderer != nullptr) parts->renderer->presenter().stopDrawing();
  if (renderer_thread != nullptr) {
    if (const Result<void> sent = renderer_thread->notifyStop(); !sent) {
      error_log::rendererThreadStopNotifyFailed(sent.error());
    }
    renderer_thread->stopAndJoin();
    renderer_thread->destroy();
    renderer_thread = nullptr;
  }
  if (io_thread != nullptr) {
    io_thread->stop();
    io_thread = nullptr;
  }
  log(Level::info, "surface", "surface closed addr={}", static_cast<const void*>(this));
}

CoreSurface::~CoreSurface() {
  if (renderer_thread != nullptr) {
    renderer_thread->stopAndJoin();
    renderer_thread->destroy();
  }
  if (parts != nullptr) allocator.destroy(parts);
}

}  // namespace nimbrel::surface
