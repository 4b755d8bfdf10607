#include "ui/surface/SurfaceOverlaysFade.h"

namespace vorlix::ui {

FadingLayer::FadingLayer(int fadeMs, QEasingCurve curve, QWidget* parent)
    : QWidget(parent), fade_(this, "opacity") {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  fade_.setDuration(fadeMs);
  fade_.setEasingCurve(curve);
  hide();
}

void FadingLayer::setOpacity(qreal opacity) {
  opacity_ = opacity;
  // Hidden while clear, so that a painted-over pane costs nothing.
  setVisible(opacity_ > 0);
  update();
}

void FadingLayer::fade(bool on) {
  const qreal target = on ? 1 : 0;
  // Told again while under way, the fade keeps its pace.
  if (fade_.state() == QAbstractAnimation::Running && fade_.endValue().toReal() == target) return;
  fade_.stop();
  if (opacity_ == target) return;
  fade_.setStartValue(opacity_);
  fade_.setEndValue(target);
  fade_.start();
}

}  // namespace vorlix::ui
