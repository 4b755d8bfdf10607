/*
 * Opens the search window or brings the open one forward, and ties the controller's life to it.
 * show finds an open controller through a static weak pointer; otherwise it builds one, which then
 * owns itself through self_. Closing the window calls windowWillClose, which clears the weak
 * pointer at once and gives up self_ through the event queue.
 */
#include "ui/terminal/search/CrossTabSearchController.h"

#include <functional>
#include <utility>

#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

#include "ui/kit/ClosingWindow.h"
#include "ui/terminal/search/CrossTabSearchView.h"

namespace vorlix::ui {
namespace {

// Weak, so that finding the controller does not keep it alive after its window has closed.
std::weak_ptr<CrossTabSearchController>& openController() {
  static std::weak_ptr<CrossTabSearchController> controller;
  return controller;
}

std::function<CrossTabSearchModel::Services()>& modelServices() {
  static std::function<CrossTabSearchModel::Services()> make;
  return make;
}

}  // namespace

CrossTabSearchController::CrossTabSearchController(CrossTabSearchModel::Services services)
    : model_(CrossTabSearchModel::make(std::move(services))),
      window_(std::make_unique<ClosingWindow>(Qt::WindowMinMaxButtonsHint, [this] { windowWillClose(); })) {
  window_->setWindowTitle(QStringLiteral("Search All Tabs"));
  window_->setObjectName(QStringLiteral("crossTabSearch"));
  auto* const layout = new QVBoxLayout(window_.get());
  layout->setContentsMargins(0, 0, 0, 0);
  // The window owns the view as its child; view_ only points to it.
  view_ = new CrossTabSearchView(model_, window_.get());
  layout->addWidget(view_);
  window_->resize(width, height);
  if (const QScreen* const screen = QGuiApplication::primaryScreen()) {
    QRect frame(QPoint(), window_->size());
    frame.moveCenter(screen->availableGeometry().center());
    window_->move(frame.topLeft());
  }
}

CrossTabSearchController::~CrossTabSearchController() = default;

QWidget& CrossTabSearchController::window() const { return *window_; }

std::shared_ptr<CrossTabSearchController> CrossTabSearchController::current() { return openController().lock(); }

void CrossTabSearchController::useModelServices(std::function<CrossTabSearchModel::Services()> make) {
  modelServices() = std::move(make);
}

void CrossTabSearchController::show(const std::optional<std::string>& query) {
  const bool counts = query && !query->empty();
  if (const std::shared_ptr<CrossTabSearchController> open = current()) {
    QWidget& window = open->window();
    // Takes away only the minimised state, so a maximised window comes back maximised.
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
    if (counts) {
      open->model().query.set(*query);
      open->model().search();
    }
    return;
  }
  auto controller = std::make_shared<CrossTabSearchController>(modelServices() ? modelServices()()
                                                                              : CrossTabSearchModel::liveServices());
  if (counts) controller->model().query.set(*query);
  // From here the controller owns itself; without this it would be destroyed with its window when
  // the local pointer goes out of scope.
  controller->self_ = controller;
  openController() = controller;
  controller->window().show();
  controller->window().raise();
  controller->window().activateWindow();
  controller->view().field().setFocus(Qt::ActiveWindowFocusReason);
}

void CrossTabSearchController::windowWillClose() {
  // A controller built directly, not by show, must not clear the entry of another. Resetting now,
  // before the release, lets a show in the same turn build a new window.
  if (openController().lock().get() == this) openController().reset();
  // Let go on a later turn: the window is still inside its close.
  QMetaObject::invokeMethod(qApp, [held = std::move(self_)] {}, Qt::QueuedConnection);
}

}  // namespace vorlix::ui
