#pragma once

// The canvas of the readback renderer: paints the pane's last read-back
// frame 1:1 at the top left, and the background around it.

#include <QtWidgets/QWidget>

#include "base/Connection.h"
#include "ui/surface/PaintedFrames.h"
#include "ui/surface/SurfaceCanvas.h"

namespace vorlix {
class SurfaceViewModel;
}

namespace vorlix::ui {

class ImageCanvas final : public QWidget, public SurfaceCanvas {
 public:
  // `pane` is the view whose frames these are; `model` outlives the canvas.
  ImageCanvas(SurfaceViewModel& model, QWidget* pane);

  QWidget* widget() override { return this; }
  std::uint64_t framesPainted() const override { return painted_.count(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  SurfaceViewModel& model_;
  PaintedFrames painted_;
  std::uint64_t painted_generation_ = 0;
  Connection shown_;
};

}  // namespace vorlix::ui
