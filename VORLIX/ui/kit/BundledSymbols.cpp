#include "ui/kit/BundledSymbols.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <utility>

namespace vorlix::ui {
namespace {

// Each shape on a 16-unit square, stroked 1.5 units wide.
QPainterPath splitRectangle() {
  QPainterPath path;
  path.addRoundedRect(QRectF(1.5, 3, 13, 10), 2, 2);
  path.moveTo(8, 3);
  path.lineTo(8, 13);
  return path;
}

QPainterPath tray() {
  QPainterPath path;
  path.moveTo(1.5, 9);
  path.lineTo(4, 3);
  path.lineTo(12, 3);
  path.lineTo(14.5, 9);
  path.addRoundedRect(QRectF(1.5, 9, 13, 4.5), 1.5, 1.5);
  path.moveTo(1.5, 9);
  path.lineTo(5.5, 9);
  path.lineTo(6.5, 11);
  path.lineTo(9.5, 11);
  path.lineTo(10.5, 9);
  return path;
}

// An eye, struck through.
QPainterPath eyeSlash() {
  QPainterPath path;
  path.moveTo(1.5, 8);
  path.quadTo(8, 1.5, 14.5, 8);
  path.quadTo(8, 14.5, 1.5, 8);
  path.addEllipse(QPointF(8, 8), 2.2, 2.2);
  path.moveTo(3, 13.5);
  path.lineTo(13, 2.5);
  return path;
}

// A push pin: its head, its body widening down to the rim, the needle.
QPainterPath pin() {
  QPainterPath path;
  path.moveTo(5, 1.5);
  path.lineTo(11, 1.5);
  path.moveTo(6.5, 1.5);
  path.lineTo(6, 7.5);
  path.moveTo(9.5, 1.5);
  path.lineTo(10, 7.5);
  path.moveTo(3.5, 8);
  path.lineTo(12.5, 8);
  path.moveTo(8, 8);
  path.lineTo(8, 14.5);
  return path;
}

void addCheckMark(QPainterPath& path) {
  path.moveTo(5, 8.2);
  path.lineTo(7.2, 10.4);
  path.lineTo(11, 5.8);
}

// A circle with a check mark in it.
QPainterPath checkmarkCircle() {
  QPainterPath path;
  path.addEllipse(QPointF(8, 8), 6.5, 6.5);
  addCheckMark(path);
  return path;
}

// A task box, open.
QPainterPath square() {
  QPainterPath path;
  path.addRoundedRect(QRectF(2, 2, 12, 12), 2.5, 2.5);
  return path;
}

// A task box with a check mark in it.
QPainterPath checkmarkSquare() {
  QPainterPath path = square();
  addCheckMark(path);
  return path;
}

// A picture: its frame, a hill and the sun.
QPainterPath photo() {
  QPainterPath path;
  path.addRoundedRect(QRectF(1.5, 3, 13, 10), 1.5, 1.5);
  path.moveTo(1.5, 12);
  path.lineTo(6, 7.5);
  path.lineTo(9, 10.5);
  path.lineTo(11, 8.5);
  path.lineTo(14.5, 12);
  path.addEllipse(QPointF(10.5, 5.8), 1.1, 1.1);
  return path;
}

constexpr std::pair<std::string_view, QPainterPath (*)()> shapes[] = {
    {"checkmark.circle.fill", checkmarkCircle},
    {"checkmark.square.fill", checkmarkSquare},
    {"eye.slash", eyeSlash},
    {"photo", photo},
    {"pin.fill", pin},
    {"rectangle.split.2x1", splitRectangle},
    {"square", square},
    {"tray", tray},
};

}  // namespace

QPixmap bundledSymbol(std::string_view symbol, const QColor& colour, int side, qreal ratio) {
  for (const auto& [name, shape] : shapes) {
    if (name != symbol) continue;
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 16.0, side / 16.0);
    painter.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(shape());
    return pixmap;
  }
  return QPixmap();
}

}  // namespace vorlix::ui
