#pragma once

// Work in progress: an open arc in the secondary label colour, turning
// clockwise once a second while animated. IndeterminateSpinner frames one
// to a square and keeps it still while the user asks for less motion.

#include <QtGui/QPainterPath>

#include "base/Connection.h"
#include "ui/kit/LoopingView.h"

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

class IndeterminateSpinner : public QWidget {
 public:
  // `size` by `size` pixels.
  IndeterminateSpinner(int size, double lineWidth, QWidget* parent = nullptr);

  void update(int size, double lineWidth);
  SpinnerView& spinner() { return *spinner_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  SpinnerView* spinner_;
  int size_;
  Connection reduce_motion_;
};

}  // namespace vorlix::ui
