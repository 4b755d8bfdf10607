#pragma once

// What the surface view asks of the canvas that shows its frames, whichever
// the process's renderer made: its widget and the core's frames it painted.

#include <cstdint>

class QWidget;

namespace vorlix::ui {

class SurfaceCanvas {
 public:
  virtual ~SurfaceCanvas() = default;

  virtual QWidget* widget() = 0;
  virtual std::uint64_t framesPainted() const = 0;
};

}  // namespace vorlix::ui
