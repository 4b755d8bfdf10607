/*
 * Takes a ticket from the shared FrameCounter as a paint begins, then counts and reports that
 * paint once finished.
 */
#include "ui/surface/PaintedFrames.h"

#include "ui/kit/FrameCounter.h"

namespace vorlix::ui {

std::uint64_t PaintedFrames::begin() { return FrameCounter::shared().beginFrame(); }

void PaintedFrames::finish(std::uint64_t ticket) {
  ++count_;
  FrameCounter::shared().finishFrame(pane_, ticket);
}

}  // namespace vorlix::ui
