/*
 * Turns a position, a configured size and a screen's visible frame into sizes and origins, holding
 * no state. A window has to be sized by calculate first, because the origin functions centre and
 * offset it by the width and height already in its frame. A slide runs between initialOrigin and
 * finalOrigin, which differ only along the axis the window moves on and agree for center. After a
 * resize, resizedOrigin recentres an edge window along its edge and leaves its other coordinate
 * alone.
 */
#include "terminal/quick/QuickTerminalGeometry.h"

#include <cmath>
#include <optional>
#include <variant>

#include "base/Overloaded.h"

namespace vorlix::QuickTerminalGeometry {
namespace {

using Position = QuickTerminalPosition;

// A percentage is taken of `dimension`, pixels stand as they are, and `unset` answers for a part
// that is not configured: 25 percent of 1000 gives 250. The product is not rounded, so a size can
// be fractional.
double applied(const std::optional<QuickTerminalSize::Size>& size, double dimension, double unset) {
  if (!size) return unset;
  return std::visit(Overloaded{
                        [dimension](QuickTerminalSize::Percentage p) { return dimension * double(p.value) / 100; },
                        [](QuickTerminalSize::Pixels p) { return double(p.value); },
                    },
                    *size);
}

// std::round takes halves away from zero.
double centreX(const Rect& window, const Rect& visible) {
  // Half the leftover width goes on each side: 500 in 1001 leaves 501, and 250.5 becomes 251. A
  // window wider than the frame has a negative leftover and sticks out on both sides.
  return std::round(visible.origin.x + (visible.size.width - window.size.width) * 0.5);
}
double centreY(const Rect& window, const Rect& visible) {
  return std::round(visible.origin.y + (visible.size.height - window.size.height) * 0.5);
}

}  // namespace

// Primary is the extent away from the edge, so height for top and bottom and width for left and
// right. Secondary runs along the edge and fills the screen when unset.
Size calculate(const QuickTerminalSize& size, Position position, Size screen) {
  const double w = screen.width;
  const double h = screen.height;
  switch (position) {
    case Position::top:
    case Position::bottom:
      return {applied(size.secondary, w, w), applied(size.primary, h, 400)};
    case Position::left:
    case Position::right:
      return {applied(size.primary, w, 400), applied(size.secondary, h, h)};
    case Position::center:
      // For center, primary goes to the longer side, and a square counts as landscape: with
      // nothing configured, 1000 by 1000 gives 800 by 400, and 1000 by 1600 gives 400 by 800.
      if (h <= w) return {applied(size.primary, w, 800), applied(size.secondary, h, 400)};
      return {applied(size.secondary, w, 400), applied(size.primary, h, 800)};
  }
  return {w, 400};
}

// An origin is the window's lower left corner, so top and right start exactly on the frame's far
// edge, while left has to step back by the window's own width.
Point initialOrigin(Position position, const Rect& window, const Rect& visible) {
  switch (position) {
    case Position::top:
      return {centreX(window, visible), visible.maxY()};
    case Position::bottom:
      // Below the primary screen's bottom, whichever screen it is on.
      return {centreX(window, visible), -window.size.height};
    case Position::left:
      return {visible.minX() - window.size.width, centreY(window, visible)};
    case Position::right:
      return {visible.maxX(), centreY(window, visible)};
    case Position::center:
      return {centreX(window, visible), centreY(window, visible)};
  }
  return window.origin;
}

// Here top and right subtract the window's extent to end flush with the edge: under a frame
// reaching up to 900, a window 400 high rests at 500.
Point finalOrigin(Position position, const Rect& window, const Rect& visible) {
  switch (position) {
    case Position::top:
      return {centreX(window, visible), visible.maxY() - window.size.height};
    case Position::bottom:
      return {centreX(window, visible), visible.minY()};
    case Position::left:
      return {visible.minX(), centreY(window, visible)};
    case Position::right:
      return {visible.maxX() - window.size.width, centreY(window, visible)};
    case Position::center:
      return {centreX(window, visible), centreY(window, visible)};
  }
  return window.origin;
}

// For top and bottom the y is taken from `window`, not worked out from `visible`, so the frame
// passed in must already have the y to keep.
Point centeredOrigin(Position position, const Rect& window, const Rect& visible) {
  switch (position) {
    case Position::top:
    case Position::bottom:
      return {centreX(window, visible), window.origin.y};
    case Position::center:
      return {centreX(window, visible), centreY(window, visible)};
    case Position::left:
    case Position::right:
      break;
  }
  return window.origin;
}

Point verticallyCenteredOrigin(Position position, const Rect& window, const Rect& visible) {
  if (position == Position::left || position == Position::right) return {window.origin.x, centreY(window, visible)};
  return window.origin;
}

// Left and right must branch off here: centeredOrigin would hand back their origin unchanged and
// leave them off centre.
Point resizedOrigin(Position position, const Rect& window, const Rect& visible) {
  if (position == Position::left || position == Position::right) {
    return verticallyCenteredOrigin(position, window, visible);
  }
  return centeredOrigin(position, window, visible);
}

// A Dock at the top or bottom conflicts with its own edge and both sides, one at a side only with
// top and bottom. So a left window beside a left Dock is no conflict, and center never is.
bool conflictsWithDock(Position position, const DockPlacement& dock) {
  if (!dock.shownOnScreen) return false;
  const bool alongSides = position == Position::left || position == Position::right;
  switch (dock.edge) {
    case DockEdge::top:
      return position == Position::top || alongSides;
    case DockEdge::bottom:
      return position == Position::bottom || alongSides;
    case DockEdge::left:
    case DockEdge::right:
      return position == Position::top || position == Position::bottom;
    case DockEdge::none:
      return false;
  }
  return false;
}

}  // namespace vorlix::QuickTerminalGeometry
