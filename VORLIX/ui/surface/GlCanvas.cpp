#include "ui/surface/GlCanvas.h"

#include <QtGui/QOpenGLContext>
#include <algorithm>
#include <cmath>

#include "bridge/SurfaceViewModel.h"
#include "ui/surface/CanvasBackground.h"

namespace vorlix::ui {

GlCanvas::GlCanvas(SurfaceViewModel& model, QWidget* pane)
    : QOpenGLWidget(pane),
      model_(model),
      painted_(pane),
      presented_(model.frames.presented.connect([this] { update(); })) {
  // A frame counts once the window shows it.
  QObject::connect(this, &QOpenGLWidget::frameSwapped, this, [this] {
    if (unswapped_ticket_ != 0) painted_.finish(std::exchange(unswapped_ticket_, 0));
  });
}

GlCanvas::~GlCanvas() {
  QObject::disconnect(context_going_);
  releaseContext();
}

void GlCanvas::initializeGL() {
  initializeOpenGLFunctions();
  glGenFramebuffers(1, &read_framebuffer_);
  // A new window for the widget gives it a new context.
  QObject::disconnect(context_going_);
  context_going_ = QObject::connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { releaseContext(); });
}

void GlCanvas::releaseContext() {
  if (context() == nullptr || read_framebuffer_ == 0) {
    model_.frames.detach();
    return;
  }
  makeCurrent();
  glDeleteFramebuffers(1, &read_framebuffer_);
  read_framebuffer_ = 0;
  // Frames go back without a fence: nothing of ours may still read them.
  glFinish();
  model_.frames.detach();
  doneCurrent();
}

void GlCanvas::paintGL() {
  const bool fresh = model_.frames.pending() != nullptr;
  const std::uint64_t ticket = fresh ? painted_.begin() : 0;
  const PresentedFrame* const frame = model_.frames.beginPaint();
  const QColor background = canvasBackground(model_.derivedConfig.get(), *this);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(background.redF(), background.greenF(), background.blueF(), 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  if (frame != nullptr) draw(*frame, fresh);
  void* fence = nullptr;
  if (model_.frames.awaitsFence()) {
    fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // The renderer's context waits on it: it must reach the server.
    glFlush();
  }
  model_.frames.endPaint(fence);
  if (fresh) unswapped_ticket_ = ticket;
}

void GlCanvas::draw(const PresentedFrame& frame, bool fresh) {
  // Once per frame: later paints of it come after that wait.
  if (fresh && frame.acquireFence != nullptr) glWaitSync(static_cast<GLsync>(frame.acquireFence), 0, GL_TIMEOUT_IGNORED);
  const double ratio = devicePixelRatioF();
  const GLint target_width = GLint(std::lround(width() * ratio));
  const GLint target_height = GLint(std::lround(height() * ratio));
  // Never stretched: what does not fit waits for the frame of the new size.
  const GLint drawn_width = std::min(GLint(frame.width), target_width);
  const GLint drawn_height = std::min(GLint(frame.height), target_height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, read_framebuffer_);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frame.texture, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, defaultFramebufferObject());
  // A blit copies the bytes: no sRGB decoding while GL_FRAMEBUFFER_SRGB is
  // off, whatever the texture's encoding. The texture's row 0 is the top,
  // the framebuffer's the bottom.
  glDisable(GL_FRAMEBUFFER_SRGB);
  glBlitFramebuffer(0, 0, drawn_width, drawn_height, 0, target_height, drawn_width, target_height - drawn_height,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
}

}  // namespace vorlix::ui
