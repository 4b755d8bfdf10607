/*
 * Paints a small close button and runs the given action when it is clicked. The paint uses the
 * theme's icon where there is one and otherwise draws a cross in the same rectangle.
 */
#include "ui/terminal/sidebar/RowCloseButton.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include "ui/kit/KitColors.h"
#include "ui/kit/PointerCursor.h"
#include "ui/kit/SymbolIcon.h"

namespace vorlix::ui {
namespace {

constexpr double closeCornerRadius = 3;
constexpr double closeFillOpacity = 0.08;
constexpr int closeGlyphPoints = 9;

}  // namespace

RowCloseButton::RowCloseButton(std::function<void()> action, const std::string& help, QWidget* parent)
    : QAbstractButton(parent) {
  setFixedSize(side, side);
  setObjectName(QStringLiteral("row-close-button"));
  setToolTip(QString::fromStdString(help));
  setAccessibleName(QString::fromStdString(help));
  // A click leaves the keyboard focus where it was.
  setFocusPolicy(Qt::NoFocus);
  applyPointerCursor(this);
  // The button owns the action, and an empty one makes the click do nothing.
  connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
    if (action) action();
  });
}

void RowCloseButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath square;
  square.addRoundedRect(QRectF(rect()), closeCornerRadius, closeCornerRadius);
  painter.fillPath(square, withAlpha(semanticColor(SemanticColor::label, palette()), closeFillOpacity));
  const QIcon mark = symbolIcon("xmark");
  // Whole-number division: (16 - 9) / 2 is 3, so the glyph runs from 3 to 12.
  const QRect glyph((side - closeGlyphPoints) / 2, (side - closeGlyphPoints) / 2, closeGlyphPoints, closeGlyphPoints);
  if (!mark.isNull()) {
    mark.paint(&painter, glyph);
    return;
  }
  // No theme icon: the cross drawn in the secondary colour, bold.
  const QRectF cross = QRectF(glyph).adjusted(1.5, 1.5, -1.5, -1.5);
  painter.setPen(QPen(semanticColor(SemanticColor::secondaryLabel, palette()), 1.6, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(cross.topLeft(), cross.bottomRight());
  painter.drawLine(cross.topRight(), cross.bottomLeft());
}

}  // namespace vorlix::ui
