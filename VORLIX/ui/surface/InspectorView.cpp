#include "ui/surface/InspectorView.h"

#include <QtGui/QWindow>
#include <QtWidgets/QLabel>
#include <chrono>

#include "bridge/InspectorPort.h"
#include "bridge/SurfacePlatform.h"
#include "ui/surface/InspectorInput.h"

namespace vorlix::ui {
namespace {

constexpr std::chrono::milliseconds frameInterval{33};
constexpr float clearRed = 40 / 255.0F, clearGreen = 44 / 255.0F, clearBlue = 52 / 255.0F;

}  // namespace

InspectorView::InspectorView(std::unique_ptr<InspectorPort> port, QWidget* parent)
    : QOpenGLWidget(parent), port_(std::move(port)), input_(new InspectorInput(*this, *port_)) {
  setAccessibleName(QStringLiteral("Terminal inspector"));
  frames_.setInterval(frameInterval);
  connect(&frames_, &QTimer::timeout, this, [this] {
    if (exposed()) update();
  });
}

// The context goes with the widget; the core's drawing on it goes with the
// inspector, which the pane frees.
InspectorView::~InspectorView() = default;

// Hidden, minimised or unmapped, the window shows nothing of the inspector.
bool InspectorView::exposed() const {
  const QWidget* const top = window();
  const QWindow* const handle = top->windowHandle();
  return isVisible() && handle != nullptr && handle->isExposed() && !top->isMinimized();
}

void InspectorView::initializeGL() {
  initializeOpenGLFunctions();
  port_->openGlInit();
}

void InspectorView::paintGL() {
  glClearColor(clearRed, clearGreen, clearBlue, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  input_->updateSize();
  port_->openGlRender();
}

void InspectorView::showEvent(QShowEvent* event) {
  frames_.start();
  QOpenGLWidget::showEvent(event);
}

void InspectorView::hideEvent(QHideEvent* event) {
  frames_.stop();
  QOpenGLWidget::hideEvent(event);
}

QString inspectorUnavailableText() {
  return QStringLiteral("The terminal inspector needs OpenGL, which this display does not provide.");
}

QWidget* makeInspectorView(const std::shared_ptr<SurfaceViewModel>& pane, QWidget* parent) {
  if (SurfacePlatform::usesTexture()) return new InspectorView(coreInspectorPort(pane), parent);
  auto* const unavailable = new QLabel(inspectorUnavailableText(), parent);
  unavailable->setAccessibleName(QStringLiteral("Terminal inspector"));
  unavailable->setAlignment(Qt::AlignCenter);
  unavailable->setWordWrap(true);
  unavailable->setMargin(12);
  // It takes the keyboard focus as the inspector would, so that keys meant
  // for the inspector never reach the terminal.
  unavailable->setFocusPolicy(Qt::StrongFocus);
  return unavailable;
}

}  // namespace vorlix::ui
