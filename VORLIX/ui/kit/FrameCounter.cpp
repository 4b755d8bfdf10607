/*
 * Keeps one counter for the process, made on first use, and announces each finished frame with the
 * new total.
 */
#include "ui/kit/FrameCounter.h"

namespace vorlix::ui {

FrameCounter& FrameCounter::shared() {
  static FrameCounter counter;
  return counter;
}

void FrameCounter::finishFrame(QWidget* window, std::uint64_t ticket) {
  ++finished_;
  Q_EMIT frameFinished(window, ticket, finished_);
}

}  // namespace vorlix::ui

#include "moc_FrameCounter.cpp"
