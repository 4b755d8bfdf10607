/*
 * Turns an offered size and a ratio into rectangles, and pointer positions or accessibility steps
 * back into ratios. No state is kept between calls, so a new ratio moves the divider only once it
 * is passed to splitViewLayout.
 */
#include "terminal/splits/SplitDividerGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "terminal/splits/SplitTreeCoding.h"

namespace vorlix {

nlohmann::json encodeSplitViewDirection(SplitViewDirection direction) {
  // The enumerator's value indexes the key table and decoding casts the found index back, so the
  // keys must stay in the enumerators' order.
  return detail::splitCaseObject(detail::splitDirectionKeys[static_cast<std::size_t>(direction)]);
}

std::expected<SplitViewDirection, SplitTreeCodingError> decodeSplitViewDirection(const nlohmann::json& coded) {
  const std::expected<std::size_t, SplitTreeCodingError> found =
      detail::caseOf(coded, "direction", detail::splitDirectionKeys);
  if (!found) return std::unexpected(found.error());
  return static_cast<SplitViewDirection>(*found);
}

SplitViewLayout splitViewLayout(SplitViewDirection direction, Size offered, double ratio,
                                const SplitViewMetrics& metrics) {
  const double v = metrics.splitterVisibleSize;
  const double across = v + metrics.splitterInvisibleSize;
  const auto [w, h] = offered;
  SplitViewLayout layout;
  if (direction == SplitDirection::horizontal) {
    // Half the line comes off the first pane before the snap: 800 at 0.5 gives 399.5, cut to 399.
    // fmod takes the sign of its first operand, so a width of 0 gives -0.5 and then 0. The second
    // pane starts half a line further on, at 399.5, and takes the rest.
    double a = w * ratio - v / 2;
    a -= std::fmod(a, metrics.resizeIncrements.width);
    const double x = a + v / 2;
    layout.first = {0, 0, a, h};
    layout.second = {x, 0, w - x, h};
    layout.dividerCentre = {a, h / 2};
    layout.line = {a - v / 2, 0, v, h};
    // The hit area overlaps both panes: around a centre of 399 the standard metrics give 393.5 to
    // 404.5.
    layout.hit = {a - across / 2, 0, across, h};
  } else {
    double b = h * ratio - v / 2;
    b -= std::fmod(b, metrics.resizeIncrements.height);
    const double y = b + v / 2;
    layout.first = {0, 0, w, b};
    layout.second = {0, y, w, h - y};
    layout.dividerCentre = {w / 2, b};
    layout.line = {0, b - v / 2, w, v};
    layout.hit = {0, b - across / 2, w, across};
  }
  return layout;
}

std::optional<double> dividerDragRatio(SplitViewDirection direction, Size offered, double ratio, Point pointer,
                                       const SplitViewMetrics& metrics) {
  const bool horizontal = direction == SplitDirection::horizontal;
  const double extent = horizontal ? offered.width : offered.height;
  const double p = horizontal ? pointer.x : pointer.y;
  // At exactly twice minSize there is one possible position and nothing to drag; above it the
  // lower bound of the clamp stays below the upper one.
  if (extent <= 2 * metrics.minSize) return std::nullopt;
  const double placed = std::round(std::min(extent - metrics.minSize, std::max(metrics.minSize, p)));
  // Compares with the rounded share itself, without the half line the layout takes off. For 400 at
  // 0.5 that is 200, so a pointer at 200.4 writes nothing and one at 200.5 writes 201 / 400.
  if (placed == std::round(extent * ratio)) return std::nullopt;
  return placed / extent;
}

namespace {

constexpr double accessibilityStep = 0.025;
constexpr double accessibilityLeast = 0.1;
constexpr double accessibilityMost = 0.9;

bool isVertical(SplitViewDirection direction) { return direction == SplitDirection::vertical; }

}  // namespace

// The limit applies after the step: 0.89 + 0.025 is 0.915, held at 0.9.
double incrementedSplitRatio(double ratio) { return std::min(ratio + accessibilityStep, accessibilityMost); }

double decrementedSplitRatio(double ratio) { return std::max(ratio - accessibilityStep, accessibilityLeast); }

SplitDividerAccessibility splitDividerAccessibility(SplitViewDirection direction, double ratio) {
  const bool vertical = isVertical(direction);
  return {
      vertical ? "Vertical split divider" : "Horizontal split divider",
      vertical ? "Drag to resize the top and bottom panes" : "Drag to resize the left and right panes",
      std::to_string(static_cast<long long>(ratio * 100)) + "%",
  };
}

std::string splitViewAccessibilityLabel(SplitViewDirection direction) {
  return isVertical(direction) ? "Vertical split view" : "Horizontal split view";
}

std::string splitPaneAccessibilityLabel(SplitViewDirection direction, bool first) {
  if (isVertical(direction)) return first ? "Top pane" : "Bottom pane";
  return first ? "Left pane" : "Right pane";
}

// The extents are differences of rounded edges, not rounded extents. A pane from 399.5 to 800
// becomes 400 to 800; rounding its width of 400.5 to 401 would push it past the far edge.
SplitRect pixelAligned(const SplitRect& rect) {
  const double left = std::round(rect.minX());
  const double top = std::round(rect.minY());
  return {left, top, std::round(rect.maxX()) - left, std::round(rect.maxY()) - top};
}

}  // namespace vorlix
