#include "base/ScreenConstraint.h"

#include <algorithm>

namespace vorlix {

namespace {

// Reserved room at the top or bottom up to this is not counted as a panel.
constexpr double dockMarginPoints = 5;

}  // namespace

Rect constrainToScreen(const Rect& frame, const Rect& visibleFrame) {
  const double width = std::min(frame.size.width, visibleFrame.size.width);
  const double height = std::min(frame.size.height, visibleFrame.size.height);
  return Rect{{std::max(visibleFrame.minX(), std::min(visibleFrame.maxX() - width, frame.minX())),
               std::max(visibleFrame.minY(), std::min(visibleFrame.maxY() - height, frame.minY()))},
              {width, height}};
}

bool hasDock(const Rect& frame, const Rect& visibleFrame) {
  if (visibleFrame.size.width < frame.size.width) return true;
  return visibleFrame.size.height < frame.size.height - dockMarginPoints;
}

}  // namespace vorlix
