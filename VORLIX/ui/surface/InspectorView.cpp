/*
 * Renders the core's inspector offscreen at a timer's pace and paints the result as a plain image.
 * Showing the view starts the timer and hiding it stops it; a tick in an exposed window draws into
 * the framebuffer, reads it back into `frame_` and asks for a repaint, which paintEvent serves.
 * Everything that touches OpenGL needs the view's own context current first.
 */
#include "ui/surface/InspectorView.h"

#include <QtGui/QOpenGLFunctions>
#include <QtGui/QPainter>
#include <QtGui/QWindow>
#include <QtWidgets/QLabel>
#include <chrono>
#include <utility>

#include "base/Logger.h"
#include "bridge/InspectorPort.h"
#include "ui/surface/InspectorInput.h"
#include "ui/surface/SurfaceRendering.h"

namespace vorlix::ui {
namespace {

constexpr std::chrono::milliseconds frameInterval{33};
constexpr float clearRed = 40 / 255.0F, clearGreen = 44 / 255.0F, clearBlue = 52 / 255.0F;

}  // namespace

InspectorView::InspectorView(std::unique_ptr<InspectorPort> port, QWidget* parent)
    : QWidget(parent), port_(std::move(port)), input_(new InspectorInput(*this, *port_)) {
  setAccessibleName(QStringLiteral("Terminal inspector"));
  surface_.setFormat(QSurfaceFormat::defaultFormat());
  surface_.create();
  context_.setFormat(QSurfaceFormat::defaultFormat());
  // The view lives on without a context: drawFrame returns at once and paintEvent keeps filling
  // the background.
  if (!context_.create()) Logger{"InspectorView"}.error("the inspector's OpenGL context cannot be made");
  frames_.setInterval(frameInterval);
  connect(&frames_, &QTimer::timeout, this, [this] {
    if (exposed()) drawFrame();
  });
}

// The framebuffer goes on its context; the core's drawing on it goes with
// the inspector, which the pane frees.
InspectorView::~InspectorView() {
  makeCurrent();
  framebuffer_.reset();
  context_.doneCurrent();
}

void InspectorView::makeCurrent() { context_.makeCurrent(&surface_); }

// Hidden, minimised or unmapped, the window shows nothing of the inspector.
bool InspectorView::exposed() const {
  const QWidget* const top = window();
  const QWindow* const handle = top->windowHandle();
  return isVisible() && handle != nullptr && handle->isExposed() && !top->isMinimized();
}

void InspectorView::drawFrame() {
  if (!context_.isValid() || !context_.makeCurrent(&surface_)) return;
  const QSize pixels = size() * devicePixelRatioF();
  if (pixels.isEmpty()) return;
  // Made again whenever the size in pixels changes; 400 × 300 points at a scale of two need 800 ×
  // 600.
  if (framebuffer_ == nullptr || framebuffer_->size() != pixels) {
    framebuffer_ = std::make_unique<QOpenGLFramebufferObject>(pixels);
  }
  // Needs the context current, so it waits for the first frame instead of running in the
  // constructor.
  if (!std::exchange(drawing_set_up_, true)) port_->openGlInit();
  framebuffer_->bind();
  QOpenGLFunctions& gl = *context_.functions();
  gl.glViewport(0, 0, pixels.width(), pixels.height());
  gl.glClearColor(clearRed, clearGreen, clearBlue, 1);
  gl.glClear(GL_COLOR_BUFFER_BIT);
  // Told before rendering, so that the core draws for the size the framebuffer has now.
  input_->updateSize();
  port_->openGlRender();
  frame_ = framebuffer_->toImage();
  // Without the ratio, an 800 × 600 image would be painted 800 points wide instead of 400.
  frame_.setDevicePixelRatio(devicePixelRatioF());
  framebuffer_->release();
  update();
}

void InspectorView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  // Nothing has been read back before the first drawn frame, so the same background colour stands
  // in.
  if (frame_.isNull()) {
    painter.fillRect(rect(), QColor::fromRgbF(clearRed, clearGreen, clearBlue));
    return;
  }
  painter.drawImage(QPointF(0, 0), frame_);
}

void InspectorView::showEvent(QShowEvent* event) {
  frames_.start();
  QWidget::showEvent(event);
}

void InspectorView::hideEvent(QHideEvent* event) {
  frames_.stop();
  QWidget::hideEvent(event);
}

QString inspectorUnavailableText() {
  return QStringLiteral("The terminal inspector needs OpenGL, which this display does not provide.");
}

QWidget* makeInspectorView(const std::shared_ptr<SurfaceViewModel>& pane, QWidget* parent) {
  if (SurfaceRendering::hasOpenGl()) return new InspectorView(coreInspectorPort(pane), parent);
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
