#pragma once

// The renderer's frames in flight: a frame is taken before drawing into it
// and given back when the GPU has finished with it.

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace nimbrel::platform {

class FrameSemaphore {
 public:
  static constexpr std::uint32_t frame_count = 3;

  // Waits for a free frame and takes it.
  void wait() noexcept;
  // Gives a frame back.
  void post() noexcept;
  // The frames free right now.
  std::uint32_t freeFrames() noexcept;

 private:
  std::mutex mutex_;
  std::condition_variable free_;
  std::uint32_t free_frames_ = frame_count;
};

}  // namespace nimbrel::platform
