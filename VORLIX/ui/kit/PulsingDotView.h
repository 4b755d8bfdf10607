#pragma once

// Something alive: a dot whose opacity breathes from 1 to 0.45 and back,
// 0.9 s each way, while animated, and stays opaque otherwise. PulsingDot
// frames one to a square and keeps it still while the user asks for less
// motion.

#include "ui/kit/KitColors.h"
#include "ui/kit/MotionFrame.h"

namespace vorlix::ui {

class PulsingDotView : public LoopingView {
 public:
  PulsingDotView(KitColor color, bool animated, QWidget* parent = nullptr);

  // New values; the same ones change nothing.
  void update(const KitColor& color, bool animated);

  const KitColor& color() const { return color_; }
  const QColor& fillColor() const { return fill_; }
  double opacity() const;

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  KitColor color_;
  QColor fill_;
};

class PulsingDot : public MotionFrame {
 public:
  // `size` by `size` pixels.
  PulsingDot(KitColor color, int size, QWidget* parent = nullptr);

  void update(const KitColor& color, int size);
  PulsingDotView& dot() const { return static_cast<PulsingDotView&>(framed()); }
};

}  // namespace vorlix::ui
