/*
 * Carries Qt's window and screen signals to the pane's model as visibility, display and scale
 * updates. The chain starts at shown(), which follows the native window; following a window also
 * takes up its screen, and each change of either first drops the connections made to the previous
 * one. Zoom notifications and screen changes post their rescale to the main queue, while changes
 * of the screen's dots per inch rescale at once.
 */
#include "ui/surface/SurfaceWindowing.h"

#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QWidget>
#include <cmath>

#include "base/MainQueue.h"
#include "bridge/SurfaceViewModel.h"
#include "ui/kit/Screens.h"
#include "ui/kit/WindowZoomFactor.h"

namespace vorlix::ui {
namespace {

bool showsContent(QWindow::Visibility visibility) {
  return visibility != QWindow::Hidden && visibility != QWindow::Minimized;
}

}  // namespace

// The task is posted, so the view may be gone when it runs: the QPointer is tested before `this`
// is touched, which relies on this object lasting as long as the view.
SurfaceWindowing::SurfaceWindowing(QWidget& view, SurfaceViewModel& model) : view_(view), model_(model) {
  zoom_.observe("VORLIXWindowZoomDidChange", nullptr, [this](const Notification&) {
    MainQueue::shared().post([view = QPointer<QWidget>(&view_), this] {
      if (view && view->window()->isVisible()) updateContentScale();
    });
  });
}

SurfaceWindowing::~SurfaceWindowing() {
  disconnectAll(window_connections_);
  disconnectAll(screen_connections_);
}

void SurfaceWindowing::shown() {
  // windowHandle() is null while the window has no native counterpart. The pane then counts as
  // visible, because there is no window state to ask.
  follow(view_.window()->windowHandle());
  model_.setVisible(window_ == nullptr || showsContent(window_->visibility()));
  updateContentScale();
}

void SurfaceWindowing::hidden() { model_.setVisible(false); }

// In zoomed content the pane draws its pixels magnified and tells the core
// its size in unzoomed points, so that the pixels still fill it.
void SurfaceWindowing::updateContentScale() {
  const double zoom = zoomFactorOf(view_);
  // A pane 480 points wide at zoom 1.5 reports 320; at a device ratio of 1 the scale sent is 1.5,
  // and 320 * 1.5 is 480 pixels again.
  model_.frameSize = {view_.width() / zoom, view_.height() / zoom};
  // The content fills the pane; a size sent at another zoom is stale.
  if (model_.contentSizeBacking) model_.contentSizeBacking = model_.frameSize;
  model_.updateContentScale(view_.devicePixelRatioF() * zoom);
}

void SurfaceWindowing::follow(QWindow* window) {
  // Showing the pane again in the same window must not connect a second time, or each signal would
  // be handled twice.
  if (window == window_) return;
  disconnectAll(window_connections_);
  window_ = window;
  if (window == nullptr) return;
  window_connections_.push_back(QObject::connect(window, &QWindow::visibilityChanged, &view_, [this](QWindow::Visibility shown) {
    model_.setVisible(showsContent(shown));
  }));
  window_connections_.push_back(QObject::connect(window, &QWindow::screenChanged, &view_, [this](QScreen* screen) {
    screenChanged(screen);
  }));
  // The signal tells only of later changes, so the screen the window is already on is taken up by
  // hand.
  screenChanged(window->screen());
}

void SurfaceWindowing::screenChanged(QScreen* screen) {
  followScreen(screen);
  if (screen == nullptr) return;
  // The rate is rounded to whole hertz, 59.94 to 60, and a screen without an ID is sent as 0.
  model_.setDisplay(displayID(screen).value_or(0), std::uint32_t(std::lround(screen->refreshRate())));
  // The new screen's ratio reaches the widget after this signal.
  MainQueue::shared().post([view = QPointer<QWidget>(&view_), this] {
    if (view) updateContentScale();
  });
}

void SurfaceWindowing::followScreen(QScreen* screen) {
  disconnectAll(screen_connections_);
  if (screen == nullptr) return;
  // The signal's value is ignored: the scale is read afresh from the widget.
  const auto rescale = [this](qreal) { updateContentScale(); };
  screen_connections_.push_back(QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, &view_, rescale));
  screen_connections_.push_back(QObject::connect(screen, &QScreen::physicalDotsPerInchChanged, &view_, rescale));
  screen_connections_.push_back(QObject::connect(screen, &QScreen::refreshRateChanged, &view_, [this, screen](qreal hz) {
    model_.setDisplay(displayID(screen).value_or(0), std::uint32_t(std::lround(hz)));
  }));
}

void SurfaceWindowing::disconnectAll(std::vector<QMetaObject::Connection>& connections) {
  for (const QMetaObject::Connection& connection : connections) QObject::disconnect(connection);
  connections.clear();
}

}  // namespace vorlix::ui
