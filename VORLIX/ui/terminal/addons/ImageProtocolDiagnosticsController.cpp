/*
 * Opens the diagnostics window, or brings forward the one already open. A static weak pointer
 * finds the open controller without owning it; what keeps the controller alive is a shared pointer
 * to itself, set on opening and given up after the window closes.
 */
#include "ui/terminal/addons/ImageProtocolDiagnosticsController.h"

#include <functional>
#include <utility>

#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>

#include "terminal/addons/InlineImagePreviewPreference.h"
#include "ui/kit/ClosingWindow.h"

namespace vorlix::ui {
namespace {

std::weak_ptr<ImageProtocolDiagnosticsController>& openController() {
  static std::weak_ptr<ImageProtocolDiagnosticsController> controller;
  return controller;
}

}  // namespace

ImageProtocolDiagnosticsController::ImageProtocolDiagnosticsController(ImageProtocolDiagnosticsView::Send send)
    : window_(std::make_unique<ClosingWindow>(Qt::WindowMinimizeButtonHint, [this] { windowWillClose(); })) {
  window_->setWindowTitle(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
  window_->setObjectName(QStringLiteral("imageProtocolDiagnostics"));
  auto* const layout = new QVBoxLayout(window_.get());
  layout->setContentsMargins(0, 0, 0, 0);
  view_ = new ImageProtocolDiagnosticsView(InlineImagePreviewPreference::shared(), std::move(send), window_.get());
  layout->addWidget(view_);
  // Fixed before the centring, which needs the final size. On an available area of 1920 × 1080 at
  // the origin the window lands at (700, 360).
  window_->setFixedSize(width, height);
  if (const QScreen* const screen = QGuiApplication::primaryScreen()) {
    QRect frame(QPoint(), window_->size());
    frame.moveCenter(screen->availableGeometry().center());
    window_->move(frame.topLeft());
  }
}

ImageProtocolDiagnosticsController::~ImageProtocolDiagnosticsController() = default;

QWidget& ImageProtocolDiagnosticsController::window() const { return *window_; }

std::shared_ptr<ImageProtocolDiagnosticsController> ImageProtocolDiagnosticsController::current() {
  return openController().lock();
}

void ImageProtocolDiagnosticsController::show() {
  std::shared_ptr<ImageProtocolDiagnosticsController> controller = current();
  if (controller == nullptr) {
    controller = std::make_shared<ImageProtocolDiagnosticsController>();
    // Without this hold the controller would die with the local pointer when the function returns.
    controller->self_ = controller;
    openController() = controller;
  }
  QWidget& window = controller->window();
  // Clears only the minimised bit, so other window states are kept.
  window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
  window.show();
  window.raise();
  window.activateWindow();
}

void ImageProtocolDiagnosticsController::windowWillClose() {
  // A controller made directly is not registered, and closing its window must not forget the one
  // that is.
  if (openController().lock().get() == this) openController().reset();
  // Let go on a later turn: the window is still inside its close.
  QMetaObject::invokeMethod(qApp, [held = std::move(self_)] {}, Qt::QueuedConnection);
}

}  // namespace vorlix::ui
