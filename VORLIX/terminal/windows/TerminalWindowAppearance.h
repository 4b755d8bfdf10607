#pragma once

// How a terminal window looks and where it opens, decided from the focused
// pane's settings: its background (opaque or see-through, and the blur
// behind it), the colour its chrome is painted in, light or dark chrome,
// its level and its configured position.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/DefaultsValue.h"
#include "base/Geometry.h"
#include "base/Rgba.h"
#include "bridge/Config.h"
#include "platform/WindowSystem.h"
#include "terminal/splits/SplitTree.h"

namespace vorlix {

// The glass styles are drawn by the content, never through the core's blur.
bool isGlassBlur(const Config::BackgroundBlur& blur);

// `color` at `opacity`, never fully transparent: 0.001 to 1.
Rgba withBackgroundOpacity(Rgba color, double opacity);

struct WindowBackground {
  bool opaque = true;
  Rgba color;
  // Whether the core is asked to blur behind the window.
  bool appliesBlur = false;

  friend bool operator==(const WindowBackground&, const WindowBackground&) = default;
};

struct WindowBackgroundInput {
  double backgroundOpacity = 1;
  Config::BackgroundBlur backgroundBlur;
  bool isFullScreen = false;
  // The controller's "opaque background" toggle.
  bool controllerWantsOpaque = false;
  // The colour the chrome stands for; `fallback` when there is none.
  std::optional<Rgba> terminalBackground;
  Rgba fallback;
};

// Opaque in full screen, on the controller's say, or at full opacity
// without glass; see-through otherwise, over a near-invisible white so the
// window still takes clicks.
WindowBackground windowBackground(const WindowBackgroundInput& input);

// Dark chrome unless the colour is brighter than the middle.
bool chromeIsDark(Rgba background);

// The pane whose background the window stands for: the focused one while it
// reaches the top of the layout, else the top-left one. None for an empty
// tree.
template <class View>
std::shared_ptr<View> backgroundPane(const SplitTree<View>& tree, const std::shared_ptr<View>& focused) {
  const auto& root = tree.root();
  if (root == nullptr) return nullptr;
  if (focused != nullptr) {
    if (const auto leaf = root->contains(*focused)) {
      const SplitDimensions size = root->dimensions();
      const auto layout = root->spatial({0, 0, double(size.width), double(size.height)});
      if (layout.touchesEdge(SplitSpatialDirection::up, *leaf)) return focused;
    }
  }
  return root->leftmostLeaf();
}

// Where a window of `frame` goes for an offset (x, y) from the top-left of
// `visibleFrame`, kept inside it (the top-left wins when it is too large).
// None unless both offsets are given. Screen coordinates, y up.
std::optional<Point> configuredWindowOrigin(std::optional<std::int16_t> x, std::optional<std::int16_t> y,
                                            const Rect& visibleFrame, const Rect& frame);

// Moves `window` to the configured offset on its screen, else on
// `fallbackScreen`. False, and the window untouched, without both offsets
// or a screen.
bool applyWindowPosition(PlatformWindow& window, std::optional<std::int16_t> x, std::optional<std::int16_t> y,
                         const std::optional<Screen>& fallbackScreen);

// The stored "TerminalDefaultLevel": a number above 0 floats the window;
// nothing, zero or any other kind of value leaves it normal.
WindowLevel windowLevelFromDefault(const std::optional<DefaultsValue>& stored);

// The tab's shortcut as shown: empty for none, else the text and a space.
std::string keyEquivalentLabelText(const std::optional<std::string>& keyEquivalent);

}  // namespace vorlix
