#pragma once

#include "base/Error.h"
#include "font/sprite/raster/Point.h"

namespace nimbrel::raster {

// Takes the points of a polyline one by one; a failure stops whoever feeds it.
class PointSink {
 public:
  [[nodiscard]] virtual Result<void> point(Point p) noexcept = 0;

 protected:
  ~PointSink() = default;
};

}  // namespace nimbrel::raster
