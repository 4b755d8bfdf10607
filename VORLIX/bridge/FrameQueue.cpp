/*
 * Moves frames from pending to shown to retired and releases each when it leaves its last slot.
 */
#include "bridge/FrameQueue.h"

#include <utility>

#include "base/MainThread.h"

namespace vorlix {

namespace {

void giveBack(std::optional<PresentedFrame>& frame, void* fence) {
  if (!frame) return;
  // The slot is emptied before the release runs, so the same frame cannot be given back twice.
  const PresentedFrame taken = *std::exchange(frame, std::nullopt);
  taken.release(taken.token, fence);
}

}  // namespace

void FrameQueue::present(const PresentedFrame& frame) {
  assertMainThread("FrameQueue::present");
  giveBack(pending_, nullptr);
  pending_ = frame;
  presented.emit();
}

const PresentedFrame* FrameQueue::beginPaint() {
  assertMainThread("FrameQueue::beginPaint");
  if (pending_) {
    // A paint that never ended still owes the frame it retired.
    giveBack(retired_, nullptr);
    // From the inside out: pending is emptied into shown, and the old shown frame, none at the
    // first paint, becomes retired.
    retired_ = std::exchange(shown_, std::exchange(pending_, std::nullopt));
  }
  return shown();
}

void FrameQueue::endPaint(void* fence) {
  assertMainThread("FrameQueue::endPaint");
  giveBack(retired_, fence);
}

void FrameQueue::detach() {
  assertMainThread("FrameQueue::detach");
  giveBack(retired_, nullptr);
  giveBack(shown_, nullptr);
  giveBack(pending_, nullptr);
}

}  // namespace vorlix
