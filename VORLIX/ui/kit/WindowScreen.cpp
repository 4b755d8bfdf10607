#include "ui/kit/WindowScreen.h"

#include <cmath>

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>

#include "base/ScreenConstraint.h"

namespace vorlix::ui {

namespace {

Rect geometryRect(const QRect& qt) {
  return {{double(qt.x()), double(qt.y())}, {double(qt.width()), double(qt.height())}};
}

QRect qtRect(const Rect& rect) {
  return QRect(int(std::lround(rect.minX())), int(std::lround(rect.minY())), int(std::lround(rect.size.width)),
               int(std::lround(rect.size.height)));
}

}  // namespace

void constrainToScreen(QWidget* window) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  // The frame, title bar included, is what must fit.
  const QRect frame = window->frameGeometry();
  const QRect fitted = qtRect(constrainToScreen(geometryRect(frame), geometryRect(screen->availableGeometry())));
  if (fitted == frame) return;
  const QSize decoration = frame.size() - window->geometry().size();
  window->resize(fitted.size() - decoration);
  window->move(fitted.topLeft());
}

}  // namespace vorlix::ui
