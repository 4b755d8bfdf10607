// The pane's mouse, wheel and pointer: Qt's events as the view model's.

#include <QtGui/QEnterEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <utility>

#include "bridge/FocusHandOver.h"
#include "bridge/SurfaceViewModel.h"
#include "ui/kit/Cursor.h"
#include "ui/kit/WindowZoomFactor.h"
#include "ui/surface/SurfaceCanvas.h"
#include "ui/surface/SurfaceView.h"

namespace vorlix::ui {
namespace {

// Mouse events carry no lock state.
Input::Mods mouseMods(const QInputEvent& event) { return modsFromQt(event.modifiers(), false); }

// The core reads the pointer in the unzoomed points the pane reports its
// size in.
Point pointOf(const QWidget& view, const QPointF& position) {
  const double zoom = zoomFactorOf(view);
  return {position.x() / zoom, position.y() / zoom};
}

// Qt's notches are eighths of a degree, fifteen degrees each.
constexpr double angleUnitsPerNotch = 120;

}  // namespace

void SurfaceView::followPointer() {
  setMouseTracking(true);
  canvas_->widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
  pointer_style_ = model_->pointerStyleState.pointerStyle.observe([this](const CursorStyle&) {
    if (!pointer_hidden_) showPointer();
  });
  // Hidden until the pointer next moves; shown again at once.
  pointer_visibility_ = model_->cursorVisibilityState.cursorVisible.observe([this](const bool& visible) {
    pointer_hidden_ = !visible;
    if (visible) {
      showPointer();
    } else {
      setCursor(Qt::BlankCursor);
    }
  });
}

void SurfaceView::showPointer() { setCursor(Cursor::systemCursor(model_->pointerStyleState.pointerStyle.get())); }

void SurfaceView::mousePressEvent(QMouseEvent* event) {
  event->accept();
  // The core acts where it last saw the pointer, and no move need come
  // before a press.
  model_->mouseMoved(pointOf(*this, event->position()), mouseMods(*event));
  const Input::MouseButton button = mouseButtonFromQt(event->button());
  if (button == Input::MouseButton::left) {
    const SurfaceViewModel::FocusingClick focusing =
        model_->leftMouseDownFocus(*model_->windowContext, hasFocus(), isActiveWindow());
    if (focusing != SurfaceViewModel::FocusingClick::notFocusing) setFocus(Qt::MouseFocusReason);
    if (focusing == SurfaceViewModel::FocusingClick::focusOnly) return;
  }
  const bool consumed = model_->mouseButton(Input::MouseState::press, button, mouseMods(*event));
  // A right press the pane leaves is the window's to handle.
  if (button == Input::MouseButton::right && !consumed) event->ignore();
}

void SurfaceView::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  model_->mouseMoved(pointOf(*this, event->position()), mouseMods(*event));
  const Input::MouseButton button = mouseButtonFromQt(event->button());
  const bool consumed = model_->mouseButton(Input::MouseState::release, button, mouseMods(*event));
  if (button == Input::MouseButton::right && !consumed) event->ignore();
}

void SurfaceView::mouseMoveEvent(QMouseEvent* event) {
  if (std::exchange(pointer_hidden_, false)) showPointer();
  model_->mouseMoved(pointOf(*this, event->position()), mouseMods(*event));
  event->accept();
  // The hand-over moves the focus on the next turn, not inside the event.
  if (model_->focusFollowsMouse(*model_->windowContext, isActiveWindow())) focusSurfaceView(model_);
}

void SurfaceView::enterEvent(QEnterEvent* event) {
  model_->mouseEntered(pointOf(*this, event->position()), mouseMods(*event));
  QWidget::enterEvent(event);
}

void SurfaceView::leaveEvent(QEvent* event) {
  const bool buttonsHeld = QGuiApplication::mouseButtons() != Qt::NoButton;
  model_->mouseExited(buttonsHeld, modsFromQt(QGuiApplication::keyboardModifiers(), false));
  QWidget::leaveEvent(event);
}

void SurfaceView::wheelEvent(QWheelEvent* event) {
  const Input::Momentum momentum = scroll_momentum_.next(event->phase());
  if (!event->pixelDelta().isNull()) {
    const QPoint pixels = event->pixelDelta();
    model_->scrollWheel(pixels.x(), pixels.y(), true, momentum);
  } else {
    const QPointF notches = QPointF(event->angleDelta()) / angleUnitsPerNotch;
    model_->scrollWheel(notches.x(), notches.y(), false, momentum);
  }
  event->accept();
}

}  // namespace vorlix::ui
