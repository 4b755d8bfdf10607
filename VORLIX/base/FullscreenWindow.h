#pragma once

// The window a fullscreen style works on, as the logic sees it: its frame,
// screen and chrome, the window manager's fullscreen state, its place among
// its tabs, and the notices the style follows. The interface fills it in for
// each of its top-levels. Main thread.

#include <any>
#include <cstdint>
#include <optional>

#include "base/Geometry.h"
#include "base/Signal.h"
#include "base/TabGroup.h"
#include "base/WindowId.h"

namespace vorlix {

struct FullscreenScreen {
  // The display's identifier; nothing when it has none.
  std::optional<std::uint32_t> identifier;
  Rect geometry;
  // The geometry less what the desktop's panels reserve.
  Rect availableGeometry;
};

// What the window shows around its content.
struct WindowChrome {
  // Window-manager decorations and resizable edges; false is frameless.
  bool decorated = true;
  bool menuBarShown = true;
  bool tabStripShown = true;

  friend bool operator==(const WindowChrome&, const WindowChrome&) = default;
};

class FullscreenWindow {
 public:
  virtual ~FullscreenWindow() = default;

  virtual WindowId id() const = 0;

  // The window's content on the desktop, decorations left out.
  virtual Rect frame() const = 0;
  virtual void setFrame(const Rect& frame) = 0;
  virtual std::optional<FullscreenScreen> screen() const = 0;

  // False for a window the window manager must not make fullscreen.
  virtual bool canGoFullscreen() const = 0;
  // The window manager's fullscreen of the whole frame, tabs included.
  virtual bool isNativeFullscreen() const = 0;
  // Asks the window manager to enter or leave it; nativeFullscreenEntered or
  // nativeFullscreenLeft follows once it has.
  virtual void toggleNativeFullscreen() = 0;

  virtual WindowChrome chrome() const = 0;
  virtual void setChrome(const WindowChrome& chrome) = 0;

  // The group whose tabs the window is among, if any.
  virtual TabGroup* tabGroup() const { return TabGroup::of(id()); }
  // The window becomes a top-level of its own.
  virtual void leaveTabGroup() {
    if (TabGroup* group = tabGroup()) group->remove(id());
  }
  // False when the group refuses it; the window then stays on its own.
  virtual bool joinTabGroup(TabGroup& group, TabOrdering ordering, WindowId anchor) {
    return group.add(id(), ordering, anchor);
  }

  // The view that has the keyboard focus, as the interface names it; empty
  // for none. Setting one that has gone away does nothing.
  virtual std::any firstResponder() const = 0;
  virtual void setFirstResponder(const std::any& responder) = 0;
  // Raises the window and gives it the keyboard.
  virtual void makeKeyAndOrderFront() = 0;

  Signal<> nativeFullscreenEntered;
  Signal<> nativeFullscreenLeft;
  Signal<> screenChanged;
  Signal<> willClose;
};

}  // namespace vorlix
