#pragma once

// Makes a tab row a drag source: pressing it and moving the pointer past
// the desktop's drag distance drags the row's tab, as the text
// "vorlix-tab:" that no target reads. The drag starts only when the row's
// page is found; the controller learns of it first, and the return of the
// drag (the mouse button went up, dropped or not) is its end monitor.
// Main thread.

#include <QtCore/QObject>
#include <QtCore/QPoint>
#include <functional>
#include <optional>

#include "base/WindowId.h"

class QDrag;
class QWidget;

namespace vorlix {
class TabDragController;
class TabDragState;
}  // namespace vorlix

namespace vorlix::ui {

// Hidden, as the kit's classes are: its fields' Qt types are hidden in the
// precompiled header the tests share.
class [[gnu::visibility("hidden")]] TabRowDrag final : public QObject {
 public:
  // The row's page, looked up when a drag starts; none when it is gone.
  using PageLookup = std::function<std::optional<WindowId>()>;

  // Watches `row`'s mouse events; lives as its child.
  TabRowDrag(QWidget& row, PageLookup page, TabDragState& state, TabDragController& controller);

  // The drag a start would run, with the controller told; null, changing
  // nothing, when the row's page is not found.
  static QDrag* begin(QWidget& row, const PageLookup& page, TabDragState& state, TabDragController& controller);
  // Runs `drag` until the mouse button goes up, then ends the drag one
  // main-queue turn later.
  static void run(QDrag& drag, TabDragController& controller);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& row_;
  PageLookup page_;
  TabDragState& state_;
  TabDragController& controller_;
  std::optional<QPoint> pressed_at_;
};

}  // namespace vorlix::ui
