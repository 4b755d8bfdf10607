#pragma once

// Which of a pane's overlays are shown, from bottom to top, and how: the
// pane's published state, whether it is one pane of a split, its keyboard
// focus, its window's activation and the configuration decide. Without Qt,
// so that the rules are tested on their own. Main thread.

#include <optional>
#include <string_view>
#include <vector>

#include "bridge/BridgeTypes.h"

namespace vorlix {

class Config;
class SurfaceViewModel;

// The layers in stacking order, the terminal at the bottom.
enum class OverlayLayer : std::uint8_t {
  terminal,
  progressBar,
  readonlyBadge,
  keyStateIndicator,
  bottomBars,
  secureInput,
  searchBar,
  bellBorder,
  highlight,
  failure,
  dimming,
  grabHandle,
};

std::string_view overlayLayerName(OverlayLayer layer);

enum class FailureScreen : std::uint8_t { rendererUnhealthy, initializationError };

// The bars along the bottom, top first.
enum class BottomBar : std::uint8_t { linkBanner, childExited };

// What the layers are decided from.
struct OverlayInputs {
  // Of the pane.
  bool progressShown = false;
  bool readonly = false;
  bool keyStatePending = false;
  bool hoverUrl = false;
  bool childExited = false;
  double cellHeight = 0;
  bool searching = false;
  bool bell = false;
  bool highlighted = false;
  bool healthy = true;
  bool error = false;
  // Of its place.
  bool isSplit = false;
  bool surfaceFocus = false;
  bool windowFocus = true;
  // The window's last focused pane is this one.
  bool lastFocused = false;
  bool secureInputEnabled = false;
  // Of the configuration.
  bool secureInputIndication = false;
  double unfocusedSplitOpacity = 0.85;

  // The pane's part taken from `pane`, the configuration's from `config`;
  // the place's parts keep their defaults.
  static OverlayInputs of(const SurfaceViewModel& pane, const Config& config);
};

struct OverlayLayout {
  // Every layer drawn, in stacking order.
  std::vector<OverlayLayer> present;
  std::optional<FailureScreen> failure;
  // The dimming's opacity while it is present.
  double dimmingOpacity = 0;
  std::vector<BottomBar> bottomBars;
  // Points: of the bottom bars' text.
  double bottomBarFontSize = 0;

  bool has(OverlayLayer layer) const;
};

OverlayLayout overlayLayout(const OverlayInputs& inputs);

// A report whose state is remove shows no bar.
bool progressBarShown(const std::optional<Action::ProgressReport>& report);

}  // namespace vorlix
