#pragma once

// What a pane reads of the window controller that holds it, and what it
// asks of it. The palette and focus-follows-mouse questions steer clicks
// and the pointer; the tab group, split tree, tab title and float level
// serve the core's window, tab and split requests; and the window's own
// facts let goto-window walk the terminal windows in the window list's
// order. Until windows have controllers of their own, the stand-in stands
// for a window without one: it answers false or none and does nothing.
// Main thread.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/SplitDirections.h"

namespace vorlix {

class SurfaceViewModel;

class WindowContext {
 public:
  virtual ~WindowContext() = default;

  virtual bool commandPaletteIsShowing() const = 0;
  virtual bool focusFollowsMouse() const = 0;
  // The window changes, not the context, so a pane asks through the const
  // one it holds. A controller that keeps no background opacity does nothing.
  virtual void toggleBackgroundOpacity() const {}

  // The windows of the window's tab group; 1 for a window outside one.
  virtual std::size_t tabCount() const { return 1; }
  // Whether the split tree's root is a split, and whether there is a pane
  // to focus from this one that way.
  virtual bool splitTreeIsSplit() const { return false; }
  virtual bool hasFocusTarget(SplitFocusDirection) const { return false; }
  // Sets the tab's title override (none for none) and refreshes the
  // window title; false without a terminal controller.
  virtual bool setTabTitleOverride(std::optional<std::string>) const { return false; }
  // Asks the user for the tab's title; false without a terminal controller.
  virtual bool promptTabTitle() const { return false; }
  // Whether a terminal window floats above the others; none for a window
  // that is no terminal window, which setFloating leaves alone.
  virtual std::optional<bool> floating() const { return std::nullopt; }
  virtual void setFloating(bool) const {}

  // The window itself. Outside a tab group a window counts as its
  // group's selected one.
  virtual bool isVisible() const { return false; }
  virtual bool isFullScreen() const { return false; }
  virtual bool isMiniaturised() const { return false; }
  virtual bool isSelectedInTabGroup() const { return true; }
  virtual bool isKeyWindow() const { return false; }
  virtual bool isMainWindow() const { return false; }
  virtual void makeKeyAndOrderFront() const {}
  // The pane that has the window's focus, when one does.
  virtual std::shared_ptr<SurfaceViewModel> focusedSurface() const { return nullptr; }

  // The context of a pane whose window has no controller.
  static const WindowContext& standIn();

  // The controllers of the terminal windows, in the window list's order:
  // what the installed source gives, or none.
  using WindowsInOrder = std::function<std::vector<const WindowContext*>()>;
  static std::vector<const WindowContext*> windowsInOrder();
  // Replaces the source; an empty one removes it.
  static void installWindowsInOrder(WindowsInOrder source);
};

}  // namespace vorlix
