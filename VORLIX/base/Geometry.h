#pragma once

// Sizes and points of the application's views, in points unless a name says
// pixels.

namespace vorlix {

struct Size {
  double width = 0;
  double height = 0;

  friend bool operator==(const Size&, const Size&) = default;
};

struct Point {
  double x = 0;
  double y = 0;

  friend bool operator==(const Point&, const Point&) = default;
};

}  // namespace vorlix
