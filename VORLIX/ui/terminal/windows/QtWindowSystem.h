#pragma once

// The desktop's windows over the application's frames: each frame's pages
// are windows, frames in the order they were made and pages in tab order;
// the key and main window is the selected page of the active frame. Qt's
// coordinates (origin at the top left of the virtual desktop, y down) become
// the logic's (origin at the bottom left of the primary screen, y up) here
// and nowhere else. Main thread.

#include <QtCore/QObject>
#include <QtCore/QRect>

#include "platform/WindowSystem.h"

class QScreen;

namespace vorlix::ui {

// Between the two, given the primary screen's Qt geometry.
Rect toScreenCoordinates(const QRect& qt, const QRect& primary);
QRect toQtCoordinates(const Rect& rect, const QRect& primary);
// The same over the application's primary screen; unchanged without one.
Rect toScreenCoordinates(const QRect& qt);
QRect toQtCoordinates(const Rect& rect);

Screen screenOf(const QScreen& screen);

class QtWindowSystem final : public WindowSystem {
 public:
  // Posts screensDidChange while it lives.
  QtWindowSystem();
  QtWindowSystem(const QtWindowSystem&) = delete;
  QtWindowSystem& operator=(const QtWindowSystem&) = delete;

  std::vector<PlatformWindow*> windows() const override;
  PlatformWindow* window(WindowId id) const override;
  PlatformWindow* keyWindow() const override;
  PlatformWindow* mainWindow() const override;
  bool isActive() const override;
  void activate() override;
  std::vector<Screen> screens() const override;
  std::optional<Screen> mainScreen() const override;

 private:
  void watchScreen(QScreen& screen);

  // What the screens' signals are connected through.
  QObject screen_watch_;
};

}  // namespace vorlix::ui
