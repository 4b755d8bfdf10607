/*
 * Keeps a LoopingView as a centred square child and switches its animation when the reduced-motion
 * setting changes. The square is placed again on construction, on a new side and on each resize.
 */
#include "ui/kit/MotionFrame.h"

#include "platform/AccessibilitySettings.h"
#include "ui/kit/CentredSquare.h"

namespace vorlix::ui {

MotionFrame::MotionFrame(LoopingView* view, int size, QWidget* parent) : QWidget(parent), view_(view), size_(size) {
  view_->setParent(this);
  if (AccessibilitySettings* const settings = AccessibilitySettings::installed()) {
    // Hears later changes alone; the view arrives already still or looping.
    reduce_motion_ = settings->reduceMotion().changed.connect([this](bool reduce) { view_->setAnimated(!reduce); });
  }
  setMinimumSize(size, size);
  view_->setGeometry(centredSquare(rect(), size_));
}

bool MotionFrame::motionAllowed() { return !AccessibilitySettings::reducesMotionNow(); }

void MotionFrame::setSide(int size) {
  if (size == size_) return;
  size_ = size;
  setMinimumSize(size, size);
  // A new minimum need not resize the widget, so no resizeEvent may follow to do this.
  view_->setGeometry(centredSquare(rect(), size_));
}

void MotionFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  view_->setGeometry(centredSquare(rect(), size_));
}

}  // namespace vorlix::ui
