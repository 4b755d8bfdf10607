#pragma once

// A looping view framed to a square in the middle of the widget, looping
// only while the user has not asked for less motion; the wrappers of the
// spinner and the pulsing dot.

#include "base/Connection.h"
#include "ui/kit/LoopingView.h"

namespace vorlix::ui {

class MotionFrame : public QWidget {
 protected:
  // Takes `view`, made still when motion is reduced already.
  MotionFrame(LoopingView* view, int size, QWidget* parent);

  LoopingView& framed() const { return *view_; }
  void setSide(int size);
  void resizeEvent(QResizeEvent* event) override;

  // Whether a view made now should loop.
  static bool motionAllowed();

 private:
  LoopingView* view_;
  int size_;
  Connection reduce_motion_;
};

}  // namespace vorlix::ui
