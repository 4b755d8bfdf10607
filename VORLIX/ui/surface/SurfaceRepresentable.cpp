/*
 * Builds a pane's scroll container and stores each later offer before requesting a layout, because
 * the layout then reads that offer through the container's size hint.
 */
#include "ui/surface/SurfaceRepresentable.h"

#include "ui/surface/SurfaceScrollView.h"

namespace vorlix::ui {

SurfaceScrollView* SurfaceRepresentable::make(Size size, SurfaceView* view) {
  return new SurfaceScrollView(size, view);
}

bool SurfaceRepresentable::update(SurfaceScrollView& scrollView, Size size) {
  const Size current{double(scrollView.width()), double(scrollView.height())};
  scrollView.setOfferedSize(size);
  if (current == size) return false;
  scrollView.updateGeometry();
  return true;
}

}  // namespace vorlix::ui
