#pragma once

// The quick terminal's window as its controller sees it: a terminal window
// without tabs that fades and slides, orders out instead of closing, and
// shows its one warning as a sheet. The desktop answers which screen it
// shows on. Main thread.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "terminal/quick/QuickTerminalDisplay.h"
#include "terminal/windows/TerminalWindowView.h"

namespace vorlix {

class QuickTerminalWindowView : public TerminalWindowView {
 public:
  // The screen showing most of it; none off every screen.
  virtual std::optional<QuickTerminalDisplay> display() const = 0;
  virtual void setAlpha(double alpha) = 0;
  // Moves it to `frame` and fades it to `alpha` over `duration`, easing in,
  // then calls `done`. A new animation stops the running one first, whose
  // `done` then runs at once.
  virtual void animate(const Rect& frame, double alpha, std::chrono::duration<double> duration,
                       std::function<void()> done) = 0;
  // Takes it off the screen without closing it.
  virtual void orderOut() = 0;
  // Whether a sheet is attached to it.
  virtual bool hasAttachedSheet() const = 0;
  // While set, every frame asked for is this one.
  virtual void setInitialFrame(std::optional<Rect> frame) = 0;
  // A warning sheet on the window, with the one default button.
  virtual void showWarningSheet(std::string message, std::string informative) = 0;

  // Menus, the layout picker and pane comparisons are a tabbed window's
  // controller's; the quick terminal's never asks for them.
  void popUpMenu(std::shared_ptr<Menu>, Point) final {}
  std::unique_ptr<WindowPopover> showLayoutPicker(std::weak_ptr<TerminalController>, std::function<void()>,
                                                  Point) final {
    return nullptr;
  }
  void showPaneComparison(SurfaceViewModel&, SurfaceViewModel&) final {}
};

// The desktop's screens as the quick terminal chooses among them.
class QuickTerminalDesktop {
 public:
  virtual ~QuickTerminalDesktop() = default;
  // The primary screen first.
  virtual std::vector<QuickTerminalDisplay> displays() const = 0;
  // The screen of the focused window, else the primary one.
  virtual std::optional<QuickTerminalDisplay> mainDisplay() const = 0;
  // The pointer's position in screen coordinates.
  virtual std::optional<Point> pointer() const = 0;
};

}  // namespace vorlix
