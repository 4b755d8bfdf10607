#pragma once

// Work in progress: an open arc in the secondary label colour, turning
// clockwise once a second while animated. IndeterminateSpinner frames one
// to a square and keeps it still while the user asks for less motion.

#include <QtGui/QPainterPath>

#include "ui/kit/MotionFrame.h"

namespace vorlix::ui {

class SpinnerView : public LoopingView {
 public:
  SpinnerView(double lineWidth, bool animated, QWidget* parent = nullptr);

  // New values; the same ones change nothing.
  void update(double lineWidth, bool animated);

  double lineWidth() const { return line_width_; }
  const QPainterPath& arc() const { return arc_; }
  const QColor& strokeColor() const { return stroke_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void layOutArc();

  QPainterPath arc_;
  double line_width_;
  QColor stroke_;
};

class IndeterminateSpinner : public MotionFrame {
 public:
  // `size` by `size` pixels.
  IndeterminateSpinner(int size, double lineWidth, QWidget* parent = nullptr);

  void update(int size, double lineWidth);
  SpinnerView& spinner() const { return static_cast<SpinnerView&>(framed()); }
};

}  // namespace vorlix::ui
