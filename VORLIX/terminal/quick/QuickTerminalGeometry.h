#pragma once

// The quick terminal's frames: its size on a screen, where it slides in
// from and comes to rest, where it goes after the user resized it, and
// whether it must hide the Dock. Pure functions of the position, the
// window's current frame and the screen's visible frame, in screen
// coordinates (origin at the bottom left of the primary screen, y up).

#include <cstdint>

#include "base/Geometry.h"
#include "bridge/QuickTerminal.h"

namespace vorlix {

// The screen edge holding the Dock, on a desktop that has one.
enum class DockEdge : std::uint8_t { none, top, bottom, left, right };

struct DockPlacement {
  // False when the screen does not show it, as with auto-hide.
  bool shownOnScreen = false;
  DockEdge edge = DockEdge::none;
};

namespace QuickTerminalGeometry {

// The window's size for `screen`, the visible frame's size. No clamping: a
// size above the screen's gives a window larger than the screen.
Size calculate(const QuickTerminalSize& size, QuickTerminalPosition position, Size screen);

// Where the window slides in from and out to, and where it rests; `window`
// is its current frame, `visible` the screen's visible frame.
Point initialOrigin(QuickTerminalPosition position, const Rect& window, const Rect& visible);
Point finalOrigin(QuickTerminalPosition position, const Rect& window, const Rect& visible);
// After a user resize: for top, bottom and center, and for left and right.
// Asked for a position of the other group, the window's current origin.
Point centeredOrigin(QuickTerminalPosition position, const Rect& window, const Rect& visible);
Point verticallyCenteredOrigin(QuickTerminalPosition position, const Rect& window, const Rect& visible);
// centeredOrigin or verticallyCenteredOrigin, whichever `position` uses.
Point resizedOrigin(QuickTerminalPosition position, const Rect& window, const Rect& visible);

bool conflictsWithDock(QuickTerminalPosition position, const DockPlacement& dock);

}  // namespace QuickTerminalGeometry

}  // namespace vorlix
