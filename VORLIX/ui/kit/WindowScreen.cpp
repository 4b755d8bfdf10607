/*
 * Moves and shrinks a window so that its whole frame lies in the usable part of a screen; the
 * rectangle arithmetic is left to the overload that takes plain rectangles.
 */
#include "ui/kit/WindowScreen.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>

#include "base/ScreenConstraint.h"
#include "ui/kit/QtGeometry.h"

namespace vorlix::ui {

void constrainToScreen(QWidget* window) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  // The frame, title bar included, is what must fit.
  const QRect frame = window->frameGeometry();
  const QRect fitted = qtRect(constrainToScreen(geometryRect(frame), geometryRect(screen->availableGeometry())));
  if (fitted == frame) return;
  const QSize decoration = frame.size() - window->geometry().size();
  // resize() counts without the frame while move() places the frame's corner, so only the size
  // loses the decoration: a fitted height of 800 under a 30-pixel title bar becomes 770.
  window->resize(fitted.size() - decoration);
  window->move(fitted.topLeft());
}

}  // namespace vorlix::ui
