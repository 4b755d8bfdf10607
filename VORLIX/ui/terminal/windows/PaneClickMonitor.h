#pragma once

// The application's monitor of left-button presses, put in place by the
// pane add-ons' first pass and kept for the application's life. A press
// reaches it at its window, before any widget: the handler that opens file
// references shown in panes looks at it there, and a press it opened
// something with goes no further. The monitor holds the handler weakly:
// with none set, or once it is gone, every press passes on unchanged.

#include <memory>

class QMouseEvent;
class QWindow;

namespace vorlix {
class PaneAddOns;
}

namespace vorlix::ui {

class PaneClickHandler {
 public:
  virtual ~PaneClickHandler() = default;

  // `event` is in `window`'s coordinates; true when the press opened
  // something.
  virtual bool handleLeftPress(QWindow& window, const QMouseEvent& event) = 0;
};

class PaneClickMonitor {
 public:
  // The handler's place; the monitor reaches it through a weak reference.
  static void setHandler(std::weak_ptr<PaneClickHandler> handler);

  // Makes the application-wide event filter the add-ons' click monitor.
  static void attach(PaneAddOns& addOns);
};

}  // namespace vorlix::ui
