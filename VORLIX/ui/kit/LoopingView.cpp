/*
 * Drives a phase from 0 to 1 with an endless animation and repaints at each step. Show, hide and
 * reparent events and setAnimated all lead to updateLoop, which alone starts or stops the
 * animation.
 */
#include "ui/kit/LoopingView.h"

#include <QtCore/QEvent>

namespace vorlix::ui {

LoopingView::LoopingView(std::chrono::milliseconds period, bool animated, QWidget* parent)
    : QWidget(parent), animated_(animated) {
  loop_.setStartValue(0.0);
  loop_.setEndValue(1.0);
  loop_.setDuration(static_cast<int>(period.count()));
  loop_.setLoopCount(-1);
  QObject::connect(&loop_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    phase_ = value.toDouble();
    update();
  });
}

void LoopingView::seek(std::chrono::milliseconds time) {
  if (!animated_) return;
  // Times past one period wrap round: with a period of 1000 ms, 2300 ms is drawn as 300 ms, phase
  // 0.3.
  loop_.setCurrentTime(static_cast<int>(time.count() % loop_.duration()));
  phase_ = loop_.currentValue().toDouble();
  update();
}

void LoopingView::setAnimated(bool animated) {
  if (animated == animated_) return;
  animated_ = animated;
  updateLoop();
}

bool LoopingView::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange: updateLoop(); break;
    default: break;
  }
  return handled;
}

void LoopingView::updateLoop() {
  // isVisible is also false while an ancestor is hidden.
  if (animated_ && isVisible()) {
    if (!looping()) loop_.start();
    return;
  }
  loop_.stop();
  phase_ = 0;
  update();
}

}  // namespace vorlix::ui
