/*
 * A pair of doubles compared exactly, with no rounding tolerance.
 */
#pragma once

#include <compare>

namespace nimbrel::raster {

struct Point {
  double x = 0;
  double y = 0;

  friend constexpr bool operator==(Point, Point) = default;
};

}  // namespace nimbrel::raster
