#pragma once

// The terminal inspector of one pane, which the core draws itself with
// OpenGL at up to 30 frames a second, only while the view shows in an
// exposed window; the drawing is set up once per context. It draws into a
// framebuffer of its own context and the view paints the frame read back, so
// that a window drawn without OpenGL stays so: Qt would recreate the native
// window under its first OpenGL widget. Its input is the inspector's
// (InspectorInput). Where there is no OpenGL a plain widget says so in its
// place.

#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QOffscreenSurface>
#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFramebufferObject>
#include <QtWidgets/QWidget>
#include <memory>

namespace vorlix {
class InspectorPort;
class SurfaceViewModel;
}

namespace vorlix::ui {

class InspectorInput;

class InspectorView final : public QWidget {
 public:
  explicit InspectorView(std::unique_ptr<InspectorPort> port, QWidget* parent = nullptr);
  ~InspectorView() override;

  // Makes the inspector's context current: the core frees its drawing on it.
  void makeCurrent();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  bool exposed() const;
  // Draws a frame at the view's size in pixels and keeps it for painting.
  void drawFrame();

  std::unique_ptr<InspectorPort> port_;
  InspectorInput* input_;
  QTimer frames_;
  QOffscreenSurface surface_;
  QOpenGLContext context_;
  std::unique_ptr<QOpenGLFramebufferObject> framebuffer_;
  bool drawing_set_up_ = false;
  QImage frame_;
};

// The inspector of `pane`, or the plain widget that tells there is no
// OpenGL to draw it with.
QWidget* makeInspectorView(const std::shared_ptr<SurfaceViewModel>& pane, QWidget* parent = nullptr);

// What the plain widget says.
QString inspectorUnavailableText();

}  // namespace vorlix::ui
