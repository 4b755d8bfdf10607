#pragma once

// The values a split tree is built and asked with. None depends on the kind
// of view in the leaves, so every tree shares them.

#include <cstdint>
#include <vector>

#include "base/Geometry.h"

namespace vorlix {

// horizontal: the two parts side by side, divided by a vertical line;
// vertical: stacked, divided by a horizontal line.
enum class SplitDirection : std::uint8_t { horizontal, vertical };

// The side of an existing pane on which a new pane is placed.
enum class SplitInsertDirection { left, right, down, up };

// A direction on screen.
enum class SplitSpatialDirection { left, right, up, down };

enum class SplitError { viewNotFound };

// The way from a node to one below it, first step first; empty for the node
// itself.
struct SplitPath {
  enum class Component : std::uint8_t { left, right };

  std::vector<Component> path;

  friend bool operator==(const SplitPath&, const SplitPath&) = default;
};

// A move of the keyboard focus between panes: toward a side on screen, or
// to the previous or next pane in leaf order.
struct SplitFocusMove {
  enum class Kind { spatial, previous, next };

  Kind kind = Kind::next;
  SplitSpatialDirection direction = SplitSpatialDirection::left;  // of a spatial move

  static constexpr SplitFocusMove spatial(SplitSpatialDirection toward) { return {Kind::spatial, toward}; }
  static constexpr SplitFocusMove previous() { return {Kind::previous}; }
  static constexpr SplitFocusMove next() { return {Kind::next}; }
};

// A size in panes: how many lie side by side and how many are stacked.
struct SplitDimensions {
  int width = 0;
  int height = 0;

  friend bool operator==(const SplitDimensions&, const SplitDimensions&) = default;
};

// A rectangle of a spatial layout, where y grows downward.
struct SplitRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  double minX() const { return x; }
  double minY() const { return y; }
  double maxX() const { return x + width; }
  double maxY() const { return y + height; }

  friend bool operator==(const SplitRect&, const SplitRect&) = default;
};

}  // namespace vorlix
