#pragma once

// Rectangles between Qt's integer pixels of the desktop and the logic's
// points.

#include <cmath>

#include <QtCore/QRect>

#include "base/Geometry.h"

namespace vorlix::ui {

inline Rect geometryRect(const QRect& qt) {
  return {{double(qt.x()), double(qt.y())}, {double(qt.width()), double(qt.height())}};
}

inline QRect qtRect(const Rect& rect) {
  return QRect(int(std::lround(rect.minX())), int(std::lround(rect.minY())), int(std::lround(rect.size.width)),
               int(std::lround(rect.size.height)));
}

}  // namespace vorlix::ui
