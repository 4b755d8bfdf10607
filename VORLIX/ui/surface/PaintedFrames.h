#pragma once

// The core's frames a canvas has painted: counted for the pane's "frames",
// and reported to the FrameCounter with the pane as the painter, so that a
// wait for the pane's next frame sees them.

#include <cstdint>

class QWidget;

namespace vorlix::ui {

class PaintedFrames {
 public:
  explicit PaintedFrames(QWidget* pane) : pane_(pane) {}

  // A paint of a frame not painted before begins, and later has finished.
  std::uint64_t begin();
  void finish(std::uint64_t ticket);

  std::uint64_t count() const { return count_; }

 private:
  QWidget* pane_;
  std::uint64_t count_ = 0;
};

}  // namespace vorlix::ui
