#include "ui/surface/SurfaceView.h"

#include <QtGui/QKeyEvent>
#include <cmath>

#include "bridge/SurfacePlatform.h"
#include "bridge/SurfaceViewModel.h"
#include "ui/surface/GlCanvas.h"
#include "ui/surface/ImageCanvas.h"
#include "ui/surface/UsKeyboard.h"

namespace vorlix::ui {
namespace {

// X11's LockMask in a key event's native modifiers.
constexpr quint32 caps_lock_state = 0x2;

Input::Mods modsOf(const QKeyEvent& event) {
  static constexpr struct {
    Qt::KeyboardModifier qt;
    std::uint32_t core;
  } table[] = {{Qt::ShiftModifier, Input::Mods::shift},
               {Qt::ControlModifier, Input::Mods::ctrl},
               {Qt::AltModifier, Input::Mods::alt},
               {Qt::MetaModifier, Input::Mods::super}};
  Input::Mods mods;
  for (const auto& entry : table) {
    if (event.modifiers() & entry.qt) mods.rawValue |= entry.core;
  }
  if (event.nativeModifiers() & caps_lock_state) mods.rawValue |= Input::Mods::caps;
  return mods;
}

KeyInput keyInputOf(const QKeyEvent& event) {
  // A synthetic event carries no key of its own.
  const std::uint32_t keycode = event.nativeScanCode() != 0 ? event.nativeScanCode() : usKeycodeOf(event.key());
  return {keycode, modsOf(event), event.text().toStdString(), event.isAutoRepeat()};
}

std::unique_ptr<SurfaceCanvas> canvasFor(SurfaceViewModel& model, QWidget* pane) {
  if (SurfacePlatform::usesTexture()) return std::make_unique<GlCanvas>(model, pane);
  return std::make_unique<ImageCanvas>(model, pane);
}

}  // namespace

SurfaceView::SurfaceView(std::shared_ptr<SurfaceViewModel> model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)), canvas_(canvasFor(*model_, this)) {
  setFocusPolicy(Qt::StrongFocus);
  canvas_->widget()->setFocusPolicy(Qt::NoFocus);
  close_window_ = model_->closeWindow.connect([this] {
    if (QWidget* const frame = window()) frame->close();
  });
}

// The canvas goes before the model it shows.
SurfaceView::~SurfaceView() { canvas_.reset(); }

QWidget* SurfaceView::canvas() const { return canvas_->widget(); }

std::uint64_t SurfaceView::framesPainted() const { return canvas_->framesPainted(); }

bool SurfaceView::focusNextPrevChild(bool) { return false; }

void SurfaceView::keyPressEvent(QKeyEvent* event) {
  model_->keyDown(keyInputOf(*event));
  event->accept();
}

void SurfaceView::keyReleaseEvent(QKeyEvent* event) {
  // Held keys repeat as releases and presses both: only the last release is one.
  if (!event->isAutoRepeat()) model_->keyUp(keyInputOf(*event));
  event->accept();
}

void SurfaceView::focusInEvent(QFocusEvent* event) {
  tellFocus(true);
  QWidget::focusInEvent(event);
}

void SurfaceView::focusOutEvent(QFocusEvent* event) {
  tellFocus(false);
  QWidget::focusOutEvent(event);
}

void SurfaceView::resizeEvent(QResizeEvent* event) {
  canvas_->widget()->setGeometry(rect());
  tellSize();
  QWidget::resizeEvent(event);
}

void SurfaceView::showEvent(QShowEvent* event) {
  tellSize();
  QWidget::showEvent(event);
}

void SurfaceView::tellFocus(bool focused) {
  model_->focused = focused;
  if (nimbrel_surface_t const surface = model_->surface()) nimbrel_surface_set_focus(surface, focused);
}

void SurfaceView::tellSize() {
  nimbrel_surface_t const surface = model_->surface();
  if (surface == nullptr) return;
  const double ratio = devicePixelRatioF();
  nimbrel_surface_set_content_scale(surface, ratio, ratio);
  nimbrel_surface_set_size(surface, std::uint32_t(std::lround(width() * ratio)),
                           std::uint32_t(std::lround(height() * ratio)));
}

}  // namespace vorlix::ui
