/*
 * Paints a square symbol button by hand from a stored face and an optional badge text. Changing
 * either one stores it and asks for a repaint, and paintEvent then layers border, pressed fill,
 * symbol and badge in that order. Painting, hit testing and the badge's place all derive from
 * square(), so they move together. Room for the badge is chosen at construction and fixes the
 * widget's size.
 */
#include "ui/terminal/sidebar/RailFaceButton.h"

#include <algorithm>
#include <cmath>

#include <QtGui/QPainter>

#include "ui/kit/KitColors.h"
#include "ui/kit/PointerCursor.h"
#include "ui/kit/SymbolIcon.h"

namespace vorlix::ui {
namespace {

constexpr double cornerRadius = 6;

// The theme has no grid icon as a bitmap: four rounded cells drawn here.
void paintGrid(QPainter& painter, const QRectF& frame, double points, const QColor& color) {
  // At 14 points a cell is 5.88 wide and the gap 2.24, so the second column starts at 8.12 and
  // ends at 14.
  const double cell = points * 0.42;
  const double gap = points - 2 * cell;
  const QPointF origin = frame.center() - QPointF(points / 2, points / 2);
  painter.save();
  painter.setPen(QPen(color, 1.4));
  painter.setBrush(Qt::NoBrush);
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 2; ++column) {
      painter.drawRoundedRect(QRectF(origin + QPointF(column * (cell + gap), row * (cell + gap)), QSizeF(cell, cell)),
                              1.5, 1.5);
    }
  }
  painter.restore();
}

}  // namespace

RailFaceButton::RailFaceButton(Face face, bool roomForBadge, QWidget* parent)
    : QAbstractButton(parent), face_(std::move(face)), room_for_badge_(roomForBadge) {
  setFixedSize(sizeHint());
  setFocusPolicy(Qt::TabFocus);
  setProperty("symbol", QString::fromStdString(face_.symbol));
  applyPointerCursor(this);
}

void RailFaceButton::setFace(Face face) {
  face_ = std::move(face);
  setProperty("symbol", QString::fromStdString(face_.symbol));
  update();
}

void RailFaceButton::setBadge(std::optional<std::string> badge) {
  if (badge_ == badge) return;
  badge_ = std::move(badge);
  update();
}

// Room for the badge lies above and to the right: the square keeps x 0 and moves down to y 5 in a
// widget of 37 by 37.
QRectF RailFaceButton::square() const { return {0, room_for_badge_ ? badgeOverhang : 0, side, side}; }

QSize RailFaceButton::sizeHint() const {
  const int extra = room_for_badge_ ? int(badgeOverhang) : 0;
  return {int(side) + extra, int(side) + extra};
}

QColor RailFaceButton::primaryStroke(const QPalette& palette, double opacity) {
  return withAlpha(semanticColor(SemanticColor::label, palette), opacity);
}

// A click on the overhang beside or above the square does not press the button.
bool RailFaceButton::hitButton(const QPoint& position) const { return square().contains(position); }

void RailFaceButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (!isEnabled()) painter.setOpacity(0.4);
  if (face_.stroke) {
    painter.setPen(QPen(*face_.stroke, 1));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on its path, so half a point of inset keeps the 1-point line inside the
    // square.
    painter.drawRoundedRect(square().adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
  }
  if (isDown()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(semanticColor(SemanticColor::label, palette()), 0.08));
    painter.drawRoundedRect(square(), cornerRadius, cornerRadius);
  }
  paintSymbol(painter, face_.symbolColor.value_or(semanticColor(SemanticColor::secondaryLabel, palette())));
  if (badge_) paintBadge(painter);
}

void RailFaceButton::paintSymbol(QPainter& painter, const QColor& color) {
  const QRectF frame = square();
  const QIcon icon = symbolIcon(face_.symbol);
  const int points = int(std::lround(face_.points));
  const qreal scale = devicePixelRatioF();
  // Asked for at the screen's density: 14 points at scale 2 give up to 28 by 28 pixels, still
  // drawn 14 wide.
  QPixmap tinted = icon.isNull() ? QPixmap() : icon.pixmap(QSize(points, points), scale);
  if (tinted.isNull()) return paintGrid(painter, frame, face_.points, color);
  {
    QPainter tint(&tinted);
    // SourceIn keeps the icon's alpha and replaces its colours. The inner scope ends this painter
    // before the pixmap is drawn.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(tinted.rect(), color);
  }
  const QSizeF drawn = QSizeF(tinted.size()) / tinted.devicePixelRatioF();
  painter.drawPixmap(QRectF(frame.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), tinted,
                     QRectF(tinted.rect()));
}

void RailFaceButton::paintBadge(QPainter& painter) {
  QFont font;
  font.setPointSizeF(9);
  font.setBold(true);
  const QString text = QString::fromStdString(*badge_);
  const QFontMetricsF metrics(font);
  constexpr double least = 13;
  // The right edge is fixed, so longer text widens the badge to the left: text 20 wide gives 26,
  // from x 11 to 37 when there is room for the badge.
  const QSizeF size(std::max(least, metrics.horizontalAdvance(text) + 6), std::max(least, metrics.height()));
  const QRectF outer = square();
  // Qt draws nothing outside the widget: the badge ends where it does.
  const QRectF frame(QPointF(outer.right() + badgeOverhang - size.width(), outer.top() - badgeOverhang), size);
  painter.save();
  // A disabled button is painted at 0.4, but its badge stays at full strength.
  painter.setOpacity(1);
  painter.setPen(Qt::NoPen);
  painter.setBrush(semanticColor(SemanticColor::accent, palette()));
  painter.drawRoundedRect(frame, size.height() / 2, size.height() / 2);
  painter.setPen(Qt::white);
  painter.setFont(font);
  painter.drawText(frame, Qt::AlignCenter, text);
  painter.restore();
}

}  // namespace vorlix::ui
