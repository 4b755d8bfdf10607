#pragma once

// The auxiliary windows that are not terminal windows, found again by an
// identifier, so that a second request for one brings back the open window:
//
//   if (QWidget* open = DetachedWindow::window("activity.history")) { open->raise(); return; }
//   DetachedWindow::registerWindow(*historyWindow, "activity.history");
//
// A window is forgotten when it is closed or destroyed; hidden or
// minimised it stays. Main thread only.

#include <QtWidgets/QWidget>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix::ui {

class DetachedWindow {
 public:
  static QWidget* window(std::string_view id);
  // Replaces any window registered under `id`, and watches this one close.
  static void registerWindow(QWidget& window, std::string id);
  // Drops the window and stops watching it.
  static void forget(std::string_view id);

  // The identifiers of the registered windows, and of the watched ones.
  static std::vector<std::string> windowIds();
  static std::vector<std::string> watchedIds();
};

}  // namespace vorlix::ui
