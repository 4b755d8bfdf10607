#include "platform/FrameSemaphore.h"

namespace nimbrel::platform {

void FrameSemaphore::wait() noexcept {
  std::unique_lock lock(mutex_);
  free_.wait(lock, [this] { return free_frames_ > 0; });
  --free_frames_;
}

void FrameSemaphore::post() noexcept {
  {
    std::lock_guard lock(mutex_);
    ++free_frames_;
  }
  free_.notify_one();
}

std::uint32_t FrameSemaphore::freeFrames() noexcept {
  std::lock_guard lock(mutex_);
  return free_frames_;
}

}  // namespace nimbrel::platform
