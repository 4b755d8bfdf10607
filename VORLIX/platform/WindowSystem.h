#pragma once

// The desktop's windows as the logic sees them: each window's frame, screen
// and state, and the application's list of them in window order. Positions
// are in screen coordinates whose origin is the bottom left of the primary
// screen, with y up; the interface converts its own. A window of a frame
// with tabs is one tab, and the frame's tabs are its tab group. Main
// thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/FullscreenWindow.h"
#include "base/Geometry.h"
#include "base/TabGroup.h"
#include "base/WindowId.h"

namespace vorlix {

struct Screen {
  // The display's identifier; nothing when it has none.
  std::optional<std::uint32_t> identifier;
  Rect frame;
  // The frame less what the desktop's panels reserve.
  Rect visibleFrame;

  friend bool operator==(const Screen&, const Screen&) = default;
};

enum class WindowLevel : std::uint8_t { normal, floating };

// Whether the window joins a tab group of its own accord.
enum class TabbingMode : std::uint8_t { automatic, preferred, disallowed };

class PlatformWindow {
 public:
  virtual ~PlatformWindow() = default;

  virtual WindowId id() const = 0;

  // The whole window, decorations included. Where the window system places
  // windows itself (Wayland) a new origin does nothing.
  virtual Rect frame() const = 0;
  virtual void setFrame(const Rect& frame, bool display) = 0;
  // The screen showing most of the window; none while it is on none.
  virtual std::optional<Screen> screen() const = 0;
  virtual Size contentSize() const = 0;
  virtual void setContentSize(Size size) = 0;
  // Centres it on its screen, a little above the middle.
  virtual void center() = 0;

  virtual bool isVisible() const = 0;
  virtual bool isKey() const = 0;
  virtual bool isMain() const = 0;
  virtual bool isMiniaturized() const = 0;
  virtual bool isFullScreen() const = 0;
  // False while nothing of it can be seen: minimised, or behind another tab.
  virtual bool isOcclusionVisible() const = 0;
  // Whether it has a title bar and borders.
  virtual bool isDecorated() const = 0;

  virtual std::string title() const = 0;
  virtual void setTitle(std::string title) = 0;
  virtual WindowLevel level() const = 0;
  virtual void setLevel(WindowLevel level) = 0;
  virtual TabbingMode tabbingMode() const = 0;
  virtual void setTabbingMode(TabbingMode mode) = 0;

  // Whether the window is saved with the session, and under which name.
  virtual bool isRestorable() const = 0;
  virtual void setRestorable(bool restorable) = 0;
  virtual std::string identifier() const = 0;
  virtual void setIdentifier(std::string identifier) = 0;

  virtual void close() = 0;
  virtual void orderFront() = 0;
  virtual void makeKey() = 0;
  virtual void makeKeyAndOrderFront() {
    orderFront();
    makeKey();
  }
  virtual void deminiaturize() = 0;
  // Maximized when it was not, else back to its size before.
  virtual void zoom() {}

  // The group whose tabs it is among, if any.
  virtual TabGroup* tabGroup() const { return TabGroup::of(id()); }
  // Adds `window` as a tab next to this one, out of any group it was in;
  // selects nothing. False, logging "addTabbedWindow failed: <reason>", when
  // the add cannot be made (the window is this one or already beside it,
  // either disallows tabbing, this one's frame is closing); the window then
  // stays where it was.
  virtual bool addTabbedWindow(PlatformWindow& window, TabOrdering ordering) = 0;
  // Takes it out of its group into a frame of its own where the group's
  // frame is; nothing for a window alone.
  virtual void removeFromTabGroup() = 0;
  // Puts its top left at `point`, kept on its screen, unless `point` is
  // (0, 0); answers where the next window cascades to: its top left moved
  // 22 right and 22 down. Where the window system places windows itself,
  // nothing moves and the answer is (0, 0).
  virtual Point cascadeTopLeftFromPoint(Point point) = 0;
  // Moved, and shrunk if need be, into its screen's visible frame.
  void constrainToScreen();
  // What the fullscreen styles act on, shared with the styles made for it;
  // none for a window that has none.
  virtual std::shared_ptr<FullscreenWindow> fullscreenWindow() { return nullptr; }
  // Moves `window`, a tab of this one's group, right after this one
  // (above) or right before it (below). False when either is in no group
  // or they are in different groups.
  virtual bool moveTabbedWindow(PlatformWindow& window, TabOrdering ordering);
};

// What cascadeTopLeftFromPoint does to a window of `frame`.
struct CascadeStep {
  Rect frame;
  Point next;
};
CascadeStep cascadeStep(const Rect& frame, Point point, const std::optional<Rect>& visibleFrame);

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // Posted with no sender when a window becomes the key and main window (a
  // tab page becoming the selected page of the active frame), and with the
  // closing window as sender when one is about to close.
  static constexpr std::string_view windowDidBecomeKey = "vorlix.windowDidBecomeKey";
  static constexpr std::string_view windowWillClose = "vorlix.windowWillClose";
  // Posted with no sender when a screen comes, goes or changes its size.
  static constexpr std::string_view screensDidChange = "vorlix.screensDidChange";

  // The application's windows in its window order.
  virtual std::vector<PlatformWindow*> windows() const = 0;
  virtual PlatformWindow* keyWindow() const = 0;
  virtual PlatformWindow* mainWindow() const = 0;
  virtual bool isActive() const = 0;
  // Activates the application, whatever other application is active.
  virtual void activate() = 0;
  virtual std::vector<Screen> screens() const = 0;
  // The screen of the key window, else the primary one; none without one.
  virtual std::optional<Screen> mainScreen() const = 0;

  // One of windows(), or none.
  virtual PlatformWindow* window(WindowId id) const;

  // The installed system; until one is, a desktop without windows or
  // screens.
  static WindowSystem& shared();
  // Replaces it; none puts the empty desktop back. The caller keeps it alive
  // while installed.
  static void install(WindowSystem* system);
};

}  // namespace vorlix
