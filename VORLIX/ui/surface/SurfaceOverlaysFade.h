#pragma once

// A layer laid over the whole pane that fades in and out and takes no
// mouse events: clicks reach the terminal beneath.

#include <QtCore/QEasingCurve>
#include <QtCore/QPropertyAnimation>
#include <QtWidgets/QWidget>

namespace vorlix::ui {

class FadingLayer : public QWidget {
  Q_OBJECT
  Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)

 public:
  FadingLayer(int fadeMs, QEasingCurve curve, QWidget* parent);

  qreal opacity() const { return opacity_; }
  void setOpacity(qreal opacity);
  // Fades to opacity 1 when on, 0 otherwise; a fade under way turns round,
  // one to the same end goes on.
  void fade(bool on);
  const QPropertyAnimation& fadeAnimation() const { return fade_; }

 private:
  qreal opacity_ = 0;
  QPropertyAnimation fade_;
};

}  // namespace vorlix::ui
