#pragma once

// The renderer's frames in flight: a frame is taken before drawing into it
// and given back once nothing reads it any more. The frame taken is the one
// given back longest ago, so that whoever let go of a frame first gets it
// drawn into first. A frame lent out (to an embedder showing it) comes back
// when its borrower pleases: waits for the frames in flight leave it out.

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>

namespace nimbrel::platform {

class FrameSemaphore {
 public:
  static constexpr std::uint32_t frame_count = 3;
  using Frame = std::uint8_t;

  struct Frames {
    std::array<Frame, frame_count> frames{};
    std::uint32_t count = 0;
    std::span<const Frame> items() const noexcept { return {frames.data(), count}; }
  };

  // Waits for a free frame and takes it; none once stopped.
  std::optional<Frame> wait() noexcept;
  // Any thread: a wait for a frame, now or later, gets none.
  void stop() noexcept;
  // Gives `frame` back, last in turn.
  void post(Frame frame) noexcept;
  // Gives back a frame taken and not drawn into, first in turn again.
  void putBack(Frame frame) noexcept;
  // Counts a taken frame as lent until it is given back.
  void lend(Frame frame) noexcept;
  // Waits until every frame is free or lent, and takes the free ones.
  Frames waitAllButLent() noexcept;
  // Waits until every frame is free, stopped or not.
  void waitAll() noexcept;
  // The frames free right now.
  std::uint32_t freeFrames() noexcept;

 private:
  void changed(std::unique_lock<std::mutex>& lock) noexcept;

  std::mutex mutex_;
  std::condition_variable changed_;
  // The free frames in turn from head_, oldest given back first.
  std::array<Frame, frame_count> free_{0, 1, 2};
  std::uint32_t head_ = 0;
  std::uint32_t free_frames_ = frame_count;
  std::uint32_t lent_frames_ = 0;
  // One bit a frame.
  std::uint32_t lent_ = 0;
  bool stopped_ = false;
};

}  // namespace nimbrel::platform
