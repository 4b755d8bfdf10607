#pragma once

// The canvas of the texture renderer: draws the texture of the pane's frame,
// which the core drew in the same EGL share group, 1:1 at the top left and
// the background around it, waiting on the frame's fence first and giving
// the frame it replaced back with a fence of its own.

#include <QtGui/QOpenGLExtraFunctions>
#include <QtOpenGLWidgets/QOpenGLWidget>

#include "base/Connection.h"
#include "ui/surface/PaintedFrames.h"
#include "ui/surface/SurfaceCanvas.h"

namespace vorlix {
class SurfaceViewModel;
struct PresentedFrame;
}  // namespace vorlix

namespace vorlix::ui {

class GlCanvas final : public QOpenGLWidget, public SurfaceCanvas, protected QOpenGLExtraFunctions {
 public:
  // `pane` is the view whose frames these are; `model` outlives the canvas.
  GlCanvas(SurfaceViewModel& model, QWidget* pane);
  // Gives back every frame it holds, once its context is done with them.
  ~GlCanvas() override;

  QWidget* widget() override { return this; }
  std::uint64_t framesPainted() const override { return painted_.count(); }

 protected:
  void initializeGL() override;
  void paintGL() override;

 private:
  // `fresh`: the frame's first paint.
  void draw(const PresentedFrame& frame, bool fresh);
  // The context goes: nothing of it may stay in use.
  void releaseContext();

  SurfaceViewModel& model_;
  PaintedFrames painted_;
  // The ticket of a new frame painted and not yet on screen.
  std::uint64_t unswapped_ticket_ = 0;
  unsigned read_framebuffer_ = 0;
  Connection presented_;
  QMetaObject::Connection context_going_;
};

}  // namespace vorlix::ui
