#pragma once

// Makes one pane stand out: a soft radial wash and a glowing border in the
// palette's highlight colour, faded in and out over 0.4 s; while the pane
// is highlighted the border breathes between 0.55 and 1 every 0.8 s.

#include "ui/surface/SurfaceOverlaysFade.h"

namespace vorlix::ui {

class HighlightOverlay final : public FadingLayer {
  Q_OBJECT
  Q_PROPERTY(qreal borderOpacity READ borderOpacity WRITE setBorderOpacity)

 public:
  explicit HighlightOverlay(QWidget* parent);

  void setHighlighted(bool highlighted);
  qreal borderOpacity() const { return border_opacity_; }
  void setBorderOpacity(qreal opacity);
  bool pulsing() const { return pulse_.state() == QAbstractAnimation::Running; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool highlighted_ = false;
  qreal border_opacity_ = 0.55;
  QPropertyAnimation pulse_;
  QPropertyAnimation settle_;
};

}  // namespace vorlix::ui
