#pragma once

// Hands keyboard focus to a pane that may not be in a window yet: the pane
// is focused on a later turn of the main queue once its widget is in a
// window, trying again with a doubling delay and giving up silently after
// the last try, or once the pane is closed. Main thread.

#include <memory>
#include <optional>

namespace vorlix {

class SurfaceViewModel;

// What the hand-over needs of a widget: the pane's, or the one that had
// the focus before; and whether the keys typed now reach it.
class FocusPort {
 public:
  virtual ~FocusPort() = default;
  virtual bool hasWindow() const = 0;
  // Asks the widget's window to give the widget the keyboard focus.
  virtual void makeFirstResponder() = 0;
  virtual void resignFirstResponder() = 0;
  // Whether the widget holds the keyboard focus of the active window; a
  // port that cannot tell holds none.
  virtual bool isFirstResponder() const { return false; }
};

// Focuses `pane`'s widget, after `from` resigned. Without a delay the first
// try is on the next turn, then after 0.05, 0.1, 0.2 and 0.4 s more; a
// delay of 0.5 s or more does nothing. A pane without a widget counts as
// one outside a window.
void focusSurfaceView(std::shared_ptr<SurfaceViewModel> pane, std::shared_ptr<FocusPort> from = nullptr,
                      std::optional<double> delay = std::nullopt);

}  // namespace vorlix
