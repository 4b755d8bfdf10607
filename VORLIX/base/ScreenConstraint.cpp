#include "base/ScreenConstraint.h"

#include <algorithm>

namespace vorlix {

Rect constrainToScreen(const Rect& frame, const Rect& visibleFrame) {
  const double width = std::min(frame.size.width, visibleFrame.size.width);
  const double height = std::min(frame.size.height, visibleFrame.size.height);
  return Rect{{std::max(visibleFrame.minX(), std::min(visibleFrame.maxX() - width, frame.minX())),
               std::max(visibleFrame.minY(), std::min(visibleFrame.maxY() - height, frame.minY()))},
              {width, height}};
}

}  // namespace vorlix
