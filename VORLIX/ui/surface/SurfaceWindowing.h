#pragma once

// Keeps a pane's core surface following the pane's window: its visibility
// (shown, hidden, minimised, exposed), the screen it is on with that
// screen's refresh rate, and the content scale on a screen change, a
// change of the screen's resolution or of the application's window zoom.

#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtGui/QWindow>
#include <vector>

#include "base/Subscriptions.h"

class QScreen;
class QWidget;

namespace vorlix {
class SurfaceViewModel;
}

namespace vorlix::ui {

class SurfaceWindowing final {
 public:
  SurfaceWindowing(QWidget& view, SurfaceViewModel& model);
  SurfaceWindowing(const SurfaceWindowing&) = delete;
  SurfaceWindowing& operator=(const SurfaceWindowing&) = delete;
  ~SurfaceWindowing();

  // The view was shown: it follows the window it is in from now on.
  void shown();
  void hidden();
  // The pixels per point of the view's screen, sent with the size.
  void updateContentScale();

 private:
  void follow(QWindow* window);
  void followScreen(QScreen* screen);
  void screenChanged(QScreen* screen);
  void disconnectAll(std::vector<QMetaObject::Connection>& connections);

  QWidget& view_;
  SurfaceViewModel& model_;
  QPointer<QWindow> window_;
  std::vector<QMetaObject::Connection> window_connections_;
  std::vector<QMetaObject::Connection> screen_connections_;
  Subscriptions zoom_;
};

}  // namespace vorlix::ui
