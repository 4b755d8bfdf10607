/*
 * Floats a pill over a host widget, keeps it in its place there and fades it in and out. Placing
 * reparents the pill and installs it as an event filter on the host. From then on, the host's
 * resizes and direction changes and the pill's own layout requests all lead to one geometry
 * calculation. Showing and dismissing share one animation and differ in the target opacity and in
 * a flag, read when the fade ends, that decides whether the pill leaves its host.
 */
#include "ui/terminal/addons/FloatingSurfacePill.h"

#include <QtCore/QChildEvent>
#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QStyle>

#include "shell/prefs/MotionPreferences.h"
#include "ui/surface/SurfaceView.h"

namespace vorlix::ui {

namespace {

// The counterpart of a HUD's material: the window colour, nearly opaque.
constexpr double background_opacity = 0.9;

std::chrono::milliseconds motionAware(std::chrono::milliseconds duration) {
  return MotionPreferences::shared().shouldReduceMotion() ? std::chrono::milliseconds(0) : duration;
}

}  // namespace

// The effect belongs to the pill, and the animation is a member built after it, because it needs
// the effect as its target. A fade that runs to its end reports through `finished`; one stopped
// midway does not.
FloatingSurfacePill::FloatingSurfacePill(bool startHidden, double cornerRadius)
    : corner_radius_(cornerRadius), effect_(new QGraphicsOpacityEffect(this)), fade_(effect_, "opacity") {
  effect_->setOpacity(startHidden ? 0 : 1);
  setGraphicsEffect(effect_);
  setAttribute(Qt::WA_TranslucentBackground);
  connect(&fade_, &QPropertyAnimation::finished, this, [this] { fadeEnded(); });
}

void FloatingSurfacePill::embed(QWidget* content, int leading, int trailing, int top, int bottom) {
  auto* const layout = new QHBoxLayout(this);
  // The layout mirrors leading and trailing itself in a right-to-left host.
  layout->setContentsMargins(leading, top, trailing, bottom);
  layout->addWidget(content);
  // Without a host this does nothing; for a pill already placed it fits the geometry to the new
  // content.
  follow();
}

void FloatingSurfacePill::show(std::chrono::milliseconds duration) {
  // Cleared before the fade, since a fade of no length reads the flag inside the call. This is
  // also what saves a pill that was fading out.
  dismissing_ = false;
  fade(1, duration);
}

void FloatingSurfacePill::dismiss(std::chrono::milliseconds duration) {
  dismissing_ = true;
  fade(0, duration);
}

void FloatingSurfacePill::fade(double to, std::chrono::milliseconds duration) {
  // Stopping midway doesn't end the old fade as finished, so a dismissal overtaken by a show can't
  // remove the pill.
  fade_.stop();
  const std::chrono::milliseconds length = motionAware(duration);
  if (length.count() == 0) {
    effect_->setOpacity(to);
    // No animation runs here, so the end is handled by hand; otherwise a dismissed pill would stay
    // on its host, transparent.
    fadeEnded();
    return;
  }
  fade_.setDuration(static_cast<int>(length.count()));
  // Starting from the present opacity avoids a jump when a fade is turned round. The whole
  // duration is used even for part of the way: from 0.5 to 0 in 200 ms still takes 200 ms.
  fade_.setStartValue(effect_->opacity());
  fade_.setEndValue(to);
  fade_.start();
}

void FloatingSurfacePill::fadeEnded() {
  if (dismissing_) removeFromHost();
}

void FloatingSurfacePill::removeFromHost() {
  QWidget* const host = parentWidget();
  // A pill already taken off is left alone, so it is not removed twice.
  if (host == nullptr) return;
  host->removeEventFilter(this);
  setParent(nullptr);
  // Deletion waits for the event loop because this can run inside a signal of `fade_`, which is a
  // member of the pill.
  deleteLater();
}

void FloatingSurfacePill::placeAtCorner(QWidget& host) { place(host, Placement::corner, cornerInset); }

void FloatingSurfacePill::placeBelowTop(QWidget& host, int offset) { place(host, Placement::belowTop, offset); }

void FloatingSurfacePill::placeAboveBottom(QWidget& host, int offset) {
  place(host, Placement::aboveBottom, offset);
}

void FloatingSurfacePill::place(QWidget& host, Placement placement, int offset) {
  placement_ = placement;
  offset_ = offset;
  setParent(&host);
  host.installEventFilter(this);
  follow();
  // Changing the parent hides a widget, so it has to be shown again. It may still be fully
  // transparent.
  QWidget::show();
  raise();
}

void FloatingSurfacePill::follow() {
  const QWidget* const host = parentWidget();
  if (host == nullptr) return;
  const QSize size = sizeHint().expandedTo(minimumSizeHint());
  const QRect area = host->rect();
  if (placement_ == Placement::corner) {
    // QRect's right is its last pixel, hence the + 1. An 84 wide pill in a 400 wide host starts at
    // 399 - 12 - 84 + 1 = 304 and leaves 12 free. Right to left, the rectangle is mirrored to
    // start at 12.
    const QRect right(area.right() - offset_ - size.width() + 1, area.bottom() - offset_ - size.height() + 1,
                      size.width(), size.height());
    setGeometry(QStyle::visualRect(host->layoutDirection(), area, right));
  } else {
    const int top = placement_ == Placement::belowTop ? area.top() + offset_
                                                      : area.bottom() - offset_ - size.height() + 1;
    setGeometry(area.left() + (area.width() - size.width()) / 2, top, size.width(), size.height());
  }
}

bool FloatingSurfacePill::event(QEvent* event) {
  // Comes when the content's size hint changes, for example with a longer label, and resizes the
  // pill from its anchored edge or centre.
  if (event->type() == QEvent::LayoutRequest) follow();
  return QWidget::event(event);
}

bool FloatingSurfacePill::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget()) {
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange) follow();
    // A view added to the host later stays under its pills, which keep
    // their own order.
    if (event->type() == QEvent::ChildAdded &&
        dynamic_cast<FloatingSurfacePill*>(static_cast<QChildEvent*>(event)->child()) == nullptr) {
      const QWidget* const host = parentWidget();
      // Raising them one by one in child order brings each to the top in turn, so the last stays
      // topmost. The list is a copy, so the reordering doesn't disturb the loop.
      for (FloatingSurfacePill* const pill : host->findChildren<FloatingSurfacePill*>(Qt::FindDirectChildrenOnly)) {
        pill->raise();
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void FloatingSurfacePill::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor fill = palette().color(QPalette::Window);
  fill.setAlphaF(static_cast<float>(background_opacity));
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), corner_radius_, corner_radius_);
  painter.fillPath(path, fill);
}

std::vector<const FloatingSurfacePill*> pillsOver(const QWidget& view) {
  const QWidget* const host = view.parentWidget() != nullptr ? view.parentWidget() : &view;
  std::vector<const FloatingSurfacePill*> pills;
  for (const FloatingSurfacePill* const pill :
       host->findChildren<const FloatingSurfacePill*>(Qt::FindDirectChildrenOnly)) {
    pills.push_back(pill);
  }
  return pills;
}

QWidget& pillHost(QWidget& view) { return view.parentWidget() != nullptr ? *view.parentWidget() : view; }

SurfaceView* shownViewOf(const SurfaceViewModel& pane) {
  for (SurfaceView* const view : surfaceViewsOf(pane)) {
    // A view without a parent is passed over; of several with one, the first is taken.
    if (view->parentWidget() != nullptr) return view;
  }
  return nullptr;
}

}  // namespace vorlix::ui
