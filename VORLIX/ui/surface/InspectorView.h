#pragma once

// The terminal inspector of one pane, which the core draws itself into an
// OpenGL widget at up to 30 frames a second, only while the widget shows in
// an exposed window; the drawing is set up once per context. Its input is
// the inspector's (InspectorInput). Where there is no OpenGL a plain widget
// says so in its place.

#include <QtCore/QTimer>
#include <QtGui/QOpenGLFunctions>
#include <QtOpenGLWidgets/QOpenGLWidget>
#include <memory>

namespace vorlix {
class InspectorPort;
class SurfaceViewModel;
}

namespace vorlix::ui {

class InspectorInput;

class InspectorView final : public QOpenGLWidget, protected QOpenGLFunctions {
 public:
  explicit InspectorView(std::unique_ptr<InspectorPort> port, QWidget* parent = nullptr);
  ~InspectorView() override;

 protected:
  void initializeGL() override;
  void paintGL() override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  bool exposed() const;

  std::unique_ptr<InspectorPort> port_;
  InspectorInput* input_;
  QTimer frames_;
};

// The inspector of `pane`, or the plain widget that tells there is no
// OpenGL to draw it with.
QWidget* makeInspectorView(const std::shared_ptr<SurfaceViewModel>& pane, QWidget* parent = nullptr);

// What the plain widget says.
QString inspectorUnavailableText();

}  // namespace vorlix::ui
