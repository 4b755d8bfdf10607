#include "ui/terminal/windows/ResetZoomIcon.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>
#include <QtWidgets/QAbstractButton>
#include <map>

namespace vorlix::ui {
namespace {

QIcon drawnResetZoomIcon(const QColor& tint) {
  constexpr int side = 32;
  QPixmap pixmap(side, side);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(tint, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // From the top-right and bottom-left corners towards the middle, each
  // ending in a right-angled head.
  painter.drawLine(QPointF(27, 5), QPointF(18, 14));
  painter.drawPolyline(QPolygonF({QPointF(18, 7), QPointF(18, 14), QPointF(25, 14)}));
  painter.drawLine(QPointF(5, 27), QPointF(14, 18));
  painter.drawPolyline(QPolygonF({QPointF(7, 18), QPointF(14, 18), QPointF(14, 25)}));
  return QIcon(pixmap);
}

}  // namespace

// Every tab's button asks for it at every switch, in one of a few tints:
// drawn once per tint, the same icon comes back.
QIcon resetZoomIcon(const QColor& tint) {
  constexpr std::size_t tints_kept = 16;
  static std::map<QRgb, QIcon> drawn;
  if (const auto found = drawn.find(tint.rgba()); found != drawn.end()) return found->second;
  if (drawn.size() >= tints_kept) drawn.clear();
  return drawn.emplace(tint.rgba(), drawnResetZoomIcon(tint)).first->second;
}

void showResetZoomIcon(QAbstractButton& button, const QColor& tint) {
  const QIcon icon = resetZoomIcon(tint);
  if (icon.cacheKey() != button.icon().cacheKey()) button.setIcon(icon);
}

}  // namespace vorlix::ui
