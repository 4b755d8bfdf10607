#pragma once

// The parts of a surface view's state that other views follow, one object
// each, so that an observer sees only the changes it asked for. Their
// values publish only real changes. Main thread.

#include <optional>
#include <string>
#include <vector>

#include "base/CursorStyle.h"
#include "base/KeyboardShortcut.h"
#include "base/Published.h"
#include "base/Rgba.h"
#include "bridge/SurfaceGeometry.h"

namespace vorlix {

struct SurfaceTitleState {
  Published<std::string> title;
};

struct SurfaceKeySequenceState {
  // The keys of a pending key sequence, as shortcuts are shown.
  Published<std::vector<KeyboardShortcut>> keySequence;

  void reset() { keySequence.set({}); }
};

struct SurfacePointerStyleState {
  Published<CursorStyle> pointerStyle{CursorStyle::horizontalText};
};

struct SurfaceMouseTracker {
  // In the surface view's coordinates; none while the pointer is away.
  Published<std::optional<Point>> mouseLocationInSurface;
  Published<bool> mouseOverSurface{false};

  void updateLocation(std::optional<Point> location) { mouseLocationInSurface.set(location); }
};

struct SurfaceCursorVisibilityState {
  Published<bool> cursorVisible{true};
};

struct SurfaceBackgroundState {
  // Set by the terminal's background colour changes.
  Published<std::optional<Rgba>> backgroundColor;
};

}  // namespace vorlix
