#pragma once

// The host a layout places for one pane: it makes the pane's scroll
// container at the size offered, and on each later offer asks for a layout
// only when the container's size differs from it. The sizes then follow from
// the layout itself.

#include "base/Geometry.h"

namespace vorlix::ui {

class SurfaceScrollView;
class SurfaceView;

struct SurfaceRepresentable {
  static SurfaceScrollView* make(Size size, SurfaceView* view);
  // Whether a layout was requested.
  static bool update(SurfaceScrollView& scrollView, Size size);
};

}  // namespace vorlix::ui
