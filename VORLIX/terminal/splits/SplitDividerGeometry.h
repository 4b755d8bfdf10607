#pragma once

// The numbers of a split view: two panes side by side or stacked with a
// thin divider between them. The layout of the two panes in the space
// offered, what a drag of the divider writes, and what accessibility reads
// and writes. Everything is computed from the offered size and the current
// ratio (the first pane's share); nothing is kept.

#include <expected>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "base/Geometry.h"
#include "terminal/splits/SplitTreeCodingError.h"
#include "terminal/splits/SplitTypes.h"

namespace vorlix {

// A split view's orientation is a split's: horizontal puts the first pane
// left, vertical on top. Its coded form is the tree's: {"horizontal": {}}.
using SplitViewDirection = SplitDirection;

nlohmann::json encodeSplitViewDirection(SplitViewDirection direction);
// Exactly one known key, its value an object; unknown keys are not counted.
std::expected<SplitViewDirection, SplitTreeCodingError> decodeSplitViewDirection(const nlohmann::json& coded);

struct SplitViewMetrics {
  // The step the first pane's extent is snapped down to; both positive.
  Size resizeIncrements{1, 1};
  // The least extent a drag leaves to either pane.
  double minSize = 10;
  // The drawn line's thickness, and what the hit area adds to it.
  double splitterVisibleSize = 1;
  double splitterInvisibleSize = 10;
};

// What the terminal's splits and the inspector's split both use.
inline constexpr SplitViewMetrics standardSplitMetrics{};

struct SplitViewLayout {
  SplitRect first;
  SplitRect second;
  Point dividerCentre;
  // The drawn line and the area that takes the pointer, both centred on
  // the divider and spanning the whole split across it.
  SplitRect line;
  SplitRect hit;
};

// In the split's own coordinates, origin at its top left.
SplitViewLayout splitViewLayout(SplitViewDirection direction, Size offered, double ratio,
                                const SplitViewMetrics& metrics = standardSplitMetrics);

// The ratio a drag with the pointer at `pointer` (split coordinates) writes,
// or none: a split too small to leave both panes `minSize`, or a divider
// that would stay on the same whole point.
std::optional<double> dividerDragRatio(SplitViewDirection direction, Size offered, double ratio, Point pointer,
                                       const SplitViewMetrics& metrics = standardSplitMetrics);

// How far the pointer moves before a press on the divider becomes a drag.
inline constexpr double dividerDragThreshold = 10;

// Accessibility's adjustments, which bypass the drag's rounding.
double incrementedSplitRatio(double ratio);
double decrementedSplitRatio(double ratio);

struct SplitDividerAccessibility {
  std::string label;
  std::string hint;
  std::string value;
};
SplitDividerAccessibility splitDividerAccessibility(SplitViewDirection direction, double ratio);

// The accessibility labels of the view and of its two panes.
std::string splitViewAccessibilityLabel(SplitViewDirection direction);
std::string splitPaneAccessibilityLabel(SplitViewDirection direction, bool first);

// Whole pixels for a rectangle at one pixel per point: each edge rounded
// half away from zero, so that neighbours share an edge and a one-point
// line between two panes keeps a column of its own.
SplitRect pixelAligned(const SplitRect& rect);

}  // namespace vorlix
