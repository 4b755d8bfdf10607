#pragma once

// The parts of a surface view's state that other views follow, one object
// each, so that an observer sees only the changes it asked for. Their
// values publish only real changes. Main thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Published.h"
#include "bridge/Color.h"
#include "bridge/Input.h"
#include "bridge/SurfaceGeometry.h"

namespace vorlix {

// One key of a pending key sequence, as a shortcut is shown.
struct KeyboardShortcut {
  std::string key;
  Input::Mods modifiers;

  friend bool operator==(const KeyboardShortcut&, const KeyboardShortcut&) = default;
};

enum class CursorStyle : std::uint8_t {
  defaultStyle,
  grabIdle,
  grabActive,
  horizontalText,
  verticalText,
  link,
  resizeLeft,
  resizeRight,
  resizeUp,
  resizeDown,
  resizeUpDown,
  resizeLeftRight,
  contextMenu,
  crosshair,
  operationNotAllowed,
};

struct SurfaceTitleState {
  Published<std::string> title;
};

struct SurfaceKeySequenceState {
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
  Published<std::optional<RgbColor>> backgroundColor;
};

}  // namespace vorlix
