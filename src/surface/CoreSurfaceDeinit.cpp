#include "platform/log/Log.h"
#include "surface/CoreSurface.h"
#include "termio/IoThread.h"

namespace nimbrel::surface {

void CoreSurface::deinit() noexcept {
  // Every thread joined below pushes into the app mailbox with a bounded
  // wait that this flag cuts short: the mailbox is drained by this thread.
  stopping = true;
  stopSearchThread();
  if (renderer_thread) {
    if (const Result<void> sent = renderer_thread->stop->notify(); !sent) {
      log(Level::error, "surface", "error notifying renderer thread to stop, may stall err={}", sent.error());
    }
    pthread_join(renderer_thread->thread, nullptr);
    renderer_thread.reset();
  }
  if (io_thread != nullptr) {
    io_thread->stop();
    io_thread = nullptr;
  }
  log(Level::info, "surface", "surface closed addr={}", static_cast<const void*>(this));
}

}  // namespace nimbrel::surface
