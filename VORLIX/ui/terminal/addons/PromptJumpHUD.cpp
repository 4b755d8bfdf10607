/*
 * Draws the prompt-jump pill and runs its short life. `present` clears older pills from the host,
 * then makes, places and shows a new one; `show` starts the fade and posts a timer on the main
 * queue, and the timer's firing starts the fade out. dismiss_timer_ holds an id only while that
 * timer is pending, so both firing and cancelling empty it.
 */
#include "ui/terminal/addons/PromptJumpHUD.h"

#include <QtCore/QPointer>
#include <QtGui/QIcon>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

#include "ui/kit/KitColors.h"

namespace vorlix::ui {

namespace {

constexpr double hud_corner_radius = 9;
constexpr int hud_icon_side = 14;
constexpr int hud_label_pixels = 12;
constexpr int hud_spacing = 6;

// An arrow to a bar, drawn for desktops whose theme has no such icon.
QIcon drawnArrowToLine(PromptJumpHUD::Direction direction) {
  // Drawn at twice the icon's side, 28 by 28 pixels, to stay sharp on a display with ratio 2. The
  // coordinates below are in these pixels.
  QPixmap pixmap(hud_icon_side * 2, hud_icon_side * 2);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  const bool up = direction == PromptJumpHUD::Direction::previous;
  // For `previous` the bar is at y 4, the tip at 9 and the tail at 25, with the wings ending at 9
  // + 6 = 15, so the arrow points up. For `next` the bar is at 24, the tip at 19, the tail at 3
  // and the wings end at 13, so it points down.
  const int bar = up ? 4 : 24;
  const int tip = up ? 9 : 19;
  const int tail = up ? 25 : 3;
  const int wing = up ? 6 : -6;
  painter.drawLine(5, bar, 23, bar);
  painter.drawLine(14, tip, 14, tail);
  painter.drawPolyline(QPolygon({QPoint(8, tip + wing), QPoint(14, tip), QPoint(20, tip + wing)}));
  return QIcon(pixmap);
}

// The icon's shape in one colour, as a template symbol is drawn.
QPixmap tinted(const QIcon& icon, const QColor& colour, qreal ratio) {
  QPixmap pixmap = icon.pixmap(QSize(hud_icon_side, hud_icon_side), ratio);
  QPainter painter(&pixmap);
  // SourceIn keeps the icon's transparency and replaces its colour, so a theme's icon and the
  // black drawn arrow come out alike.
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(pixmap.rect(), colour);
  return pixmap;
}

QLabel* arrowLabel(PromptJumpHUD::Direction direction, const QPalette& palette, qreal ratio) {
  const bool up = direction == PromptJumpHUD::Direction::previous;
  const QIcon icon = QIcon::fromTheme(up ? QStringLiteral("go-top") : QStringLiteral("go-bottom"),
                                      drawnArrowToLine(direction));
  auto* const label = new QLabel;
  label->setFixedSize(hud_icon_side, hud_icon_side);
  label->setPixmap(tinted(icon, semanticColor(SemanticColor::secondaryLabel, palette), ratio));
  // Fits the pixmap to the fixed label when the theme supplies another size.
  label->setScaledContents(true);
  return label;
}

QLabel* textLabel(PromptJumpHUD::Direction direction) {
  auto* const label = new QLabel(direction == PromptJumpHUD::Direction::previous ? QStringLiteral("Previous prompt")
                                                                                  : QStringLiteral("Next prompt"));
  QFont font = label->font();
  font.setPixelSize(hud_label_pixels);
  font.setWeight(QFont::Medium);
  label->setFont(font);
  return label;
}

}  // namespace

PromptJumpHUD::PromptJumpHUD(Direction direction)
    : FloatingSurfacePill(true, hud_corner_radius), direction_(direction) {
  auto* const content = new QWidget;
  auto* const row = new QHBoxLayout(content);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(hud_spacing);
  row->addWidget(arrowLabel(direction, palette(), devicePixelRatioF()), 0, Qt::AlignVCenter);
  row->addWidget(textLabel(direction), 0, Qt::AlignVCenter);
  embed(content, 12, 14, 7, 7);
}

void PromptJumpHUD::present(Direction direction, QWidget& surfaceView) {
  QWidget& host = pillHost(surfaceView);
  for (QObject* const child : host.children()) {
    if (auto* const older = dynamic_cast<PromptJumpHUD*>(child)) {
      // Cancelled before removal, so no timer stays queued for a pill that is being taken away.
      older->cancelDismissTimer();
      older->removeFromHost();
    }
  }
  auto* const hud = new PromptJumpHUD(direction);
  hud->placeBelowTop(host, topOffset);
  hud->show(fadeIn);
}

// The timer counts from the start of the fade in: with 120 ms of fading, 780 of the 900 ms are at
// full opacity, and the pill is gone about 1080 ms after the jump. Cancelling first means a
// repeated `show` restarts the count instead of leaving two timers.
void PromptJumpHUD::show(std::chrono::milliseconds duration) {
  FloatingSurfacePill::show(duration);
  cancelDismissTimer();
  // A timer of a removed indicator finds it gone.
  dismiss_timer_ = MainQueue::shared().postAfter(shown, [hud = QPointer(this)] {
    if (hud) hud->dismissTimerFired();
  });
}

void PromptJumpHUD::dismissTimerFired() {
  // This timer is spent, so its id is dropped before the fade and no later cancel uses it.
  dismiss_timer_ = {};
  dismiss(fadeOut);
}

void PromptJumpHUD::cancelDismissTimer() {
  if (dismiss_timer_) MainQueue::shared().cancel(dismiss_timer_);
  dismiss_timer_ = {};
}

FloatingSurfacePill::Readout PromptJumpHUD::readout() const {
  return {{"kind", "promptJump"}, {"direction", direction_ == Direction::previous ? "previous" : "next"}};
}

}  // namespace vorlix::ui
