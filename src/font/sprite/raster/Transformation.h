#pragma once

// An affine map from user space to device space:
//   x' = a·x + b·y + tx,  y' = c·x + d·y + ty.

#include "font/sprite/raster/Point.h"

namespace nimbrel::raster {

struct Transformation {
  double a = 1;
  double b = 0;
  double c = 0;
  double d = 1;
  double tx = 0;
  double ty = 0;

  constexpr Point apply(Point p) const noexcept { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }

  // A pure scaling must scale both axes; any other map needs a non-zero
  // determinant.
  constexpr bool invertible() const noexcept {
    if (b == 0 && c == 0) return a != 0 && d != 0;
    return a * d - b * c != 0;
  }

  friend constexpr bool operator==(const Transformation&, const Transformation&) = default;
};

}  // namespace nimbrel::raster
