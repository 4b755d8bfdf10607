#pragma once

// A view drawn from the phase of an endless loop. Qt has no layer
// animations, so the loop is a timer that repaints the view; it runs only
// while the view is animated and shown in a window, and the view rests at
// phase 0 otherwise.

#include <chrono>

#include <QtCore/QVariantAnimation>
#include <QtWidgets/QWidget>

namespace vorlix::ui {

class LoopingView : public QWidget {
 public:
  bool animated() const { return animated_; }
  bool looping() const { return loop_.state() == QAbstractAnimation::Running; }
  // How far into the loop the view is drawn, from 0 to 1.
  double phase() const { return phase_; }
  // Draws the view as it stands `time` after the loop began, for still
  // pictures of an animated view; nothing while it is not animated.
  void seek(std::chrono::milliseconds time);
  // Loops from now while shown, or rests; the same value changes nothing.
  void setAnimated(bool animated);

 protected:
  LoopingView(std::chrono::milliseconds period, bool animated, QWidget* parent);

  bool event(QEvent* event) override;

 private:
  void updateLoop();

  QVariantAnimation loop_;
  bool animated_;
  double phase_ = 0;
};

}  // namespace vorlix::ui
