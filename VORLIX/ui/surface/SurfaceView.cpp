#include "ui/surface/SurfaceView.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QInputMethodEvent>
#include <QtGui/QKeyEvent>
#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

#include "bridge/MenuShortcutManager.h"
#include "bridge/SurfaceCommands.h"
#include "bridge/SurfacePlatform.h"
#include "bridge/SurfaceViewModel.h"
#include "ui/kit/KeySequence.h"
#include "ui/kit/QtKeyModifiers.h"
#include "ui/kit/WindowZoomFactor.h"
#include "ui/surface/GlCanvas.h"
#include "ui/surface/ImageCanvas.h"
#include "ui/surface/QtInput.h"
#include "ui/surface/SurfaceAccessible.h"
#include "ui/surface/SurfaceContextMenu.h"
#include "ui/surface/SurfaceKeyboard.h"
#include "ui/surface/SurfaceOverlays.h"
#include "ui/surface/SurfaceScrollView.h"
#include "ui/surface/SurfaceWindowing.h"
#include "ui/surface/WidgetFocusPort.h"

namespace vorlix::ui {
namespace {

std::unique_ptr<SurfaceCanvas> canvasFor(SurfaceViewModel& model, QWidget* pane) {
  if (SurfacePlatform::usesTexture()) return std::make_unique<GlCanvas>(model, pane);
  return std::make_unique<ImageCanvas>(model, pane);
}

// The press of a chord that performed a menu action, which no pane then
// takes: the action can move the focus to another pane, which receives the
// press.
std::optional<quint32>& menuPerformedScanCode() {
  static std::optional<quint32> scanCode;
  return scanCode;
}

// Performs the menu item that carries the key's shortcut; false when none
// does or it is disabled, so that the key goes on.
bool performMenuShortcut(MenuShortcutManager& manager, const QKeyEvent& event) {
  const std::optional<KeyEquivalent> key = keyEquivalentFor(static_cast<Qt::Key>(event.key()));
  if (!key) return false;
  return manager.performMenuShortcut(key->character(), keyModifiers(event.modifiers()));
}

// The views of each pane, newest last: a pane's view is found without a walk
// over every widget. Main thread.
std::unordered_map<const SurfaceViewModel*, std::vector<SurfaceView*>>& viewsOfPanes() {
  static std::unordered_map<const SurfaceViewModel*, std::vector<SurfaceView*>> views;
  return views;
}

}  // namespace

SurfaceView::SurfaceView(std::shared_ptr<SurfaceViewModel> model, QWidget* parent)
    : QWidget(parent),
      model_(std::move(model)),
      canvas_(canvasFor(*model_, this)),
      windowing_(std::make_unique<SurfaceWindowing>(*this, *model_)) {
  installSurfaceAccessibility();
  viewsOfPanes()[model_.get()].push_back(this);
  model_->focusPort = std::make_shared<WidgetFocusPort>(this);
  // Clicks focus the pane through its own press handling.
  setFocusPolicy(Qt::TabFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setAcceptDrops(true);
  canvas_->widget()->setFocusPolicy(Qt::NoFocus);
  followPointer();
  // Above the canvas; owned by the pane.
  new SurfaceOverlays(*this, model_);
  close_window_ = model_->closeWindow.connect([this] {
    if (QWidget* const frame = window()) frame->close();
  });
}

// The canvas goes before the model it shows.
SurfaceView::~SurfaceView() {
  canvas_.reset();
  model_->focusPort.reset();
  const auto found = viewsOfPanes().find(model_.get());
  std::erase(found->second, this);
  if (found->second.empty()) viewsOfPanes().erase(found);
}

QWidget* SurfaceView::canvas() const { return canvas_->widget(); }

std::uint64_t SurfaceView::framesPainted() const { return canvas_->framesPainted(); }

void SurfaceView::contextMenuEvent(QContextMenuEvent* event) {
  if (event->reason() != QContextMenuEvent::Mouse) return;
  const std::optional<std::vector<SurfaceMenuItem>> items =
      contextMenuForPress(*model_, Input::MouseButton::right, modsFromQt(event->modifiers(), false), false);
  if (!items) return;
  event->accept();
  popUpContextMenu(makeSurfaceContextMenu(model_, *items, this), event->globalPos());
}

bool SurfaceView::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    auto* const key = static_cast<QKeyEvent*>(event);
    if (takesShortcut(*key)) key->accept();
    return true;
  }
  return QWidget::event(event);
}

bool SurfaceView::takesShortcut(QKeyEvent& event) {
  menuPerformedScanCode().reset();
  switch (model_->keyEquivalent(SurfaceKeyboard::take(event))) {
    case SurfaceViewModel::KeyEquivalent::notBinding:
      return false;
    case SurfaceViewModel::KeyEquivalent::menu:
      // Performed here, the chord's press that follows is no pane's key.
      if (menu_shortcuts_ && performMenuShortcut(*menu_shortcuts_, event)) {
        menuPerformedScanCode() = event.nativeScanCode();
      }
      return true;
    case SurfaceViewModel::KeyEquivalent::core:
      return true;
  }
  return false;
}

bool SurfaceView::focusNextPrevChild(bool) { return false; }

void SurfaceView::keyPressEvent(QKeyEvent* event) {
  event->accept();
  if (std::exchange(menuPerformedScanCode(), std::nullopt) == event->nativeScanCode()) return;
  SurfaceKeyboard keyboard(*event);
  model_->keyDown(SurfaceKeyboard::take(*event), keyboard);
}

void SurfaceView::keyReleaseEvent(QKeyEvent* event) {
  // Held keys repeat as releases and presses both: only the last release is one.
  if (!event->isAutoRepeat()) model_->keyUp(SurfaceKeyboard::take(*event));
  event->accept();
}

void SurfaceView::inputMethodEvent(QInputMethodEvent* event) {
  if (!event->commitString().isEmpty()) model_->commitText(event->commitString().toStdString());
  if (!event->preeditString().isEmpty() || model_->hasMarkedText()) {
    model_->setMarkedText(event->preeditString().toStdString());
  }
  event->accept();
}

QVariant SurfaceView::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled:
      return true;
    case Qt::ImCursorRectangle: {
      nimbrel_surface_t const surface = model_->surface();
      if (surface == nullptr) return QRect();
      // The core's point lies at the bottom of the cursor's cell.
      double x = 0, y = 0, width = 0, height = 0;
      nimbrel_surface_ime_point(surface, &x, &y, &width, &height);
      const double zoom = zoomFactorOf(*this);
      return QRectF(x * zoom, (y - height) * zoom, width * zoom, height * zoom).toAlignedRect();
    }
    default:
      return QWidget::inputMethodQuery(query);
  }
}

void SurfaceView::focusInEvent(QFocusEvent* event) {
  model_->focusDidChange(true);
  QWidget::focusInEvent(event);
}

void SurfaceView::focusOutEvent(QFocusEvent* event) {
  model_->focusDidChange(false);
  QWidget::focusOutEvent(event);
}

void SurfaceView::resizeEvent(QResizeEvent* event) {
  canvas_->widget()->setGeometry(rect());
  const double zoom = zoomFactorOf(*this);
  model_->frameSize = {width() / zoom, height() / zoom};
  // In a scroll container the container sends the content's size.
  if (SurfaceScrollView::of(*this) == nullptr) model_->sizeDidChange(model_->frameSize);
  QWidget::resizeEvent(event);
}

void SurfaceView::showEvent(QShowEvent* event) {
  windowing_->shown();
  QWidget::showEvent(event);
}

void SurfaceView::hideEvent(QHideEvent* event) {
  windowing_->hidden();
  QWidget::hideEvent(event);
}

std::span<SurfaceView* const> surfaceViewsOf(const SurfaceViewModel& pane) {
  const auto found = viewsOfPanes().find(&pane);
  if (found == viewsOfPanes().end()) return {};
  return found->second;
}

SurfaceView* surfaceViewOf(const QWidget& root, const SurfaceViewModel& pane) {
  for (SurfaceView* const view : surfaceViewsOf(pane)) {
    for (const QObject* above = view->parent(); above != nullptr; above = above->parent()) {
      if (above == &root) return view;
    }
  }
  return nullptr;
}

}  // namespace vorlix::ui
