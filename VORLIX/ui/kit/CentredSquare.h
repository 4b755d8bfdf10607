#pragma once

#include <QtCore/QRect>

namespace vorlix::ui {

// The square of side `size` centred in `bounds`.
inline QRect centredSquare(const QRect& bounds, int size) {
  QRect square(0, 0, size, size);
  square.moveCenter(bounds.center());
  return square;
}

}  // namespace vorlix::ui
