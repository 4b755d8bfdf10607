/*
 * Hands out frame numbers from a ring: wait takes at the head, post adds behind the last free one
 * and putBack steps the head back. One mutex guards the ring, the lent marks and the stop flag.
 * Changes that can end a wait go through changed, which wakes all sleepers, since they may be
 * waiting for different conditions.
 */
#include "platform/FrameSemaphore.h"

namespace nimbrel::platform {

std::optional<FrameSemaphore::Frame> FrameSemaphore::wait() noexcept {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return free_frames_ > 0 || stopped_; });
  if (stopped_) return std::nullopt;
  const Frame frame = free_[head_];
  head_ = (head_ + 1) % frame_count;
  --free_frames_;
  return frame;
}

void FrameSemaphore::post(Frame frame) noexcept {
  std::unique_lock lock(mutex_);
  // The slot after the last free one: with head_ 2 and one free frame, (2 + 1) % 3 = 0.
  free_[(head_ + free_frames_) % frame_count] = frame;
  ++free_frames_;
  if ((lent_ & (1u << frame)) != 0) {
    lent_ &= ~(1u << frame);
    --lent_frames_;
  }
  changed(lock);
}

void FrameSemaphore::putBack(Frame frame) noexcept {
  std::unique_lock lock(mutex_);
  // Adding frame_count first keeps the unsigned value from wrapping: head_ 0 becomes (0 + 3 - 1) %
  // 3 = 2.
  head_ = (head_ + frame_count - 1) % frame_count;
  free_[head_] = frame;
  ++free_frames_;
  changed(lock);
}

void FrameSemaphore::lend(Frame frame) noexcept {
  std::unique_lock lock(mutex_);
  lent_ |= 1u << frame;
  ++lent_frames_;
  changed(lock);
}

void FrameSemaphore::stop() noexcept {
  std::unique_lock lock(mutex_);
  stopped_ = true;
  changed(lock);
}

FrameSemaphore::Frames FrameSemaphore::waitAllButLent() noexcept {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return free_frames_ + lent_frames_ == frame_count; });
  Frames taken;
  for (; free_frames_ > 0; --free_frames_, head_ = (head_ + 1) % frame_count) taken.frames[taken.count++] = free_[head_];
  return taken;
}

void FrameSemaphore::waitAll() noexcept {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return free_frames_ == frame_count; });
}

std::uint32_t FrameSemaphore::freeFrames() noexcept {
  std::lock_guard lock(mutex_);
  return free_frames_;
}

void FrameSemaphore::changed(std::unique_lock<std::mutex>& lock) noexcept {
  // Unlocked before the notify, so that a woken thread need not block again on the mutex.
  lock.unlock();
  changed_.notify_all();
}

}  // namespace nimbrel::platform
