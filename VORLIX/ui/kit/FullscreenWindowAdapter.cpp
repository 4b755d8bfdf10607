/*
 * Lets fullscreen code handle a widget window as a frame, a screen, its chrome and a first
 * responder, and turns the window's events into signals. The window is not owned: its destruction
 * clears the pointer, and the methods then do nothing or answer with an empty value. An event
 * filter sees state changes, closing and showing; screen changes come from the native window
 * handle, so that connection is renewed whenever the handle may have changed.
 */
#include "ui/kit/FullscreenWindowAdapter.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QScreen>
#include <QtWidgets/QMenuBar>

#include "ui/kit/QtGeometry.h"
#include "ui/kit/Screens.h"
#include "ui/kit/TabStrip.h"

namespace vorlix::ui {

namespace {

// Looks at direct children only, so a menu bar deeper in the window is not taken for the window's
// own.
QMenuBar* ownMenuBar(const QWidget& window) { return window.findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly); }

// isVisible() would also be false for a bar that is merely inside a hidden window.
bool isShown(const QWidget* widget) { return widget != nullptr && !widget->isHidden(); }

void setShown(QWidget* widget, bool shown) {
  if (widget != nullptr) widget->setVisible(shown);
}

}  // namespace

FullscreenWindowAdapter::FullscreenWindowAdapter(QWidget* window, WindowId id)
    : window_(window), id_(id), native_fullscreen_(window->isFullScreen()) {
  window->installEventFilter(this);
  connect(window, &QObject::destroyed, this, [this] { window_ = nullptr; });
  followScreenChanges();
}

FullscreenWindowAdapter::~FullscreenWindowAdapter() {
  QObject::disconnect(screen_changes_);
  if (window_) window_->removeEventFilter(this);
}

Rect FullscreenWindowAdapter::frame() const { return window_ ? geometryRect(window_->geometry()) : Rect{}; }

void FullscreenWindowAdapter::setFrame(const Rect& frame) {
  if (window_) window_->setGeometry(qtRect(frame));
}

std::optional<FullscreenScreen> FullscreenWindowAdapter::screen() const {
  const QScreen* screen = window_ ? window_->screen() : nullptr;
  if (screen == nullptr) return std::nullopt;
  return FullscreenScreen{.identifier = displayID(screen),
                          .geometry = geometryRect(screen->geometry()),
                          .availableGeometry = geometryRect(screen->availableGeometry())};
}

// A frameless window has no title bar to be titled by, and dialogs, popups
// and tool windows are not the window manager's to make fullscreen.
bool FullscreenWindowAdapter::canGoFullscreen() const {
  return window_ && window_->windowType() == Qt::Window && !window_->windowFlags().testFlag(Qt::FramelessWindowHint);
}

bool FullscreenWindowAdapter::isNativeFullscreen() const { return window_ && window_->isFullScreen(); }

void FullscreenWindowAdapter::toggleNativeFullscreen() {
  if (!window_) return;
  if (window_->isFullScreen()) {
    window_->showNormal();
  } else {
    window_->showFullScreen();
  }
}

WindowChrome FullscreenWindowAdapter::chrome() const {
  if (!window_) return {};
  return {.decorated = !window_->windowFlags().testFlag(Qt::FramelessWindowHint),
          .menuBarShown = isShown(ownMenuBar(*window_)),
          .tabStripShown = isShown(titlebarView(*window_))};
}

void FullscreenWindowAdapter::setChrome(const WindowChrome& chrome) {
  if (!window_) return;
  // The two flags are opposites, so equal values mean a change is due: decorated wanted while the
  // window is frameless, or the reverse. Otherwise the flags are left alone and the window is not
  // taken off the screen.
  if (chrome.decorated == window_->windowFlags().testFlag(Qt::FramelessWindowHint)) {
    // New flags take the window off the screen until it is shown again.
    const bool visible = window_->isVisible();
    window_->setWindowFlag(Qt::FramelessWindowHint, !chrome.decorated);
    if (visible) window_->show();
  }
  setShown(ownMenuBar(*window_), chrome.menuBarShown);
  setShown(titlebarView(*window_), chrome.tabStripShown);
}

std::any FullscreenWindowAdapter::firstResponder() const {
  QWidget* focused = window_ ? window_->focusWidget() : nullptr;
  if (focused == nullptr) return {};
  // The QPointer turns null if the widget is destroyed, which lets setFirstResponder skip it. Both
  // methods must use this same type, since any_cast answers null for any other.
  return QPointer<QWidget>(focused);
}

void FullscreenWindowAdapter::setFirstResponder(const std::any& responder) {
  const auto* focused = std::any_cast<QPointer<QWidget>>(&responder);
  if (focused != nullptr && *focused) (*focused)->setFocus(Qt::OtherFocusReason);
}

void FullscreenWindowAdapter::makeKeyAndOrderFront() {
  if (!window_) return;
  window_->show();
  window_->raise();
  window_->activateWindow();
}

bool FullscreenWindowAdapter::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_) return false;
  switch (event->type()) {
    case QEvent::WindowStateChange:
      // Minimising and maximising send this event too. Comparing with the last known state keeps
      // them quiet: from normal to maximised, false equals false and nothing is emitted.
      if (window_->isFullScreen() != native_fullscreen_) {
        native_fullscreen_ = window_->isFullScreen();
        (native_fullscreen_ ? nativeFullscreenEntered : nativeFullscreenLeft).emit();
      }
      break;
    case QEvent::Close:
      willClose.emit();
      break;
    case QEvent::Show:
    case QEvent::WinIdChange:
      followScreenChanges();
      break;
    default:
      break;
  }
  // The filter only observes: false lets the event go on to the window, which may still refuse a
  // close already signalled here.
  return false;
}

void FullscreenWindowAdapter::followScreenChanges() {
  // Show can come many times; without this, each would add a connection and one more signal for
  // the same screen change.
  QObject::disconnect(screen_changes_);
  QWindow* handle = window_ ? window_->windowHandle() : nullptr;
  if (handle != nullptr) {
    screen_changes_ = connect(handle, &QWindow::screenChanged, this, [this] { screenChanged.emit(); });
  }
}

}  // namespace vorlix::ui
