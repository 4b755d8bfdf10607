#pragma once

// What a pane reads of the window controller that holds it: whether the
// window's command palette is showing (then the pane neither takes focus
// on a click nor follows the mouse) and whether focus follows the mouse;
// and what the pane asks of it: switching the window between its configured
// background opacity and opaque. Until windows have controllers of their
// own, the stand-in answers false to both questions and does nothing. Main
// thread.

namespace vorlix {

class WindowContext {
 public:
  virtual ~WindowContext() = default;

  virtual bool commandPaletteIsShowing() const = 0;
  virtual bool focusFollowsMouse() const = 0;
  // The window changes, not the context, so a pane asks through the const
  // one it holds. A controller that keeps no background opacity does nothing.
  virtual void toggleBackgroundOpacity() const {}

  // The context of a pane whose window has no controller.
  static const WindowContext& standIn();
};

}  // namespace vorlix
