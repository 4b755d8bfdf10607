#pragma once

// The yellow border inside the pane's edge after the terminal rang its
// bell, fading in and out over 0.3 s.

#include "ui/surface/SurfaceOverlaysFade.h"

namespace vorlix::ui {

class BellBorderOverlay final : public FadingLayer {
 public:
  explicit BellBorderOverlay(QWidget* parent);

  void setBell(bool bell) { fade(bell); }
  static QColor borderColor();

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace vorlix::ui
