/*
 * Gives each cursor style a Qt cursor. A style is first looked up among Qt's own shapes; one
 * without a shape is drawn as a path on a 32-pixel square, stroked into a pixmap and kept in a
 * map, so later requests share the same bitmap. The lookup and the drawing must agree: a style
 * that has no Qt shape needs a case in the drawing switch, or it ends up with a plain default
 * cursor.
 */
#include "ui/kit/Cursor.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>
#include <QtGui/QTransform>
#include <initializer_list>
#include <map>
#include <optional>

namespace vorlix::ui {

namespace {

constexpr int cursorSize = 32;
// The point the one-direction arrows turn about, and the same 16, 16 that the centred cursors use
// as their hot spot.
constexpr QPointF cursorCentre(cursorSize / 2.0, cursorSize / 2.0);

// Nothing means the style has to be drawn. The switch has no default, so a compiler that checks
// enum switches can point out a new style.
std::optional<Qt::CursorShape> qtShape(CursorStyle style) {
  switch (style) {
    case CursorStyle::defaultStyle:
      return Qt::ArrowCursor;
    case CursorStyle::grabIdle:
      return Qt::OpenHandCursor;
    case CursorStyle::grabActive:
      return Qt::ClosedHandCursor;
    case CursorStyle::horizontalText:
      return Qt::IBeamCursor;
    case CursorStyle::link:
      return Qt::PointingHandCursor;
    case CursorStyle::resizeUpDown:
      return Qt::SizeVerCursor;
    case CursorStyle::resizeLeftRight:
      return Qt::SizeHorCursor;
    case CursorStyle::crosshair:
      return Qt::CrossCursor;
    case CursorStyle::operationNotAllowed:
      return Qt::ForbiddenCursor;
    case CursorStyle::verticalText:
    case CursorStyle::resizeLeft:
    case CursorStyle::resizeRight:
    case CursorStyle::resizeUp:
    case CursorStyle::resizeDown:
    case CursorStyle::contextMenu:
      break;
  }
  return std::nullopt;
}

// Black lines with a white rim, readable on any background.
QPixmap strokedPixmap(const QPainterPath& path) {
  QPixmap pixmap(cursorSize, cursorSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // White goes first and wider: under the 1.5 black line it leaves a rim of 1.25 on each side. In
  // the other order it would cover the black.
  painter.strokePath(path, QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.strokePath(path, QPen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  return pixmap;
}

using Polyline = std::initializer_list<QPointF>;

// Open lines, one per polyline.
QPainterPath polylines(std::initializer_list<Polyline> lines) {
  QPainterPath path;
  for (const Polyline& line : lines) {
    // Reads the first point unchecked, so a polyline must have at least one.
    path.moveTo(*line.begin());
    for (auto point = line.begin() + 1; point != line.end(); ++point) path.lineTo(*point);
  }
  return path;
}

// An I-beam lying on its side.
QPainterPath verticalTextPath() { return polylines({{{6, 16}, {26, 16}}, {{6, 12}, {6, 20}}, {{26, 12}, {26, 20}}}); }

// A bar with an arrow leaving it to the right, turned by `degrees`.
QPainterPath oneDirectionResizePath(qreal degrees) {
  // The steps apply to a point in reverse order: centre to the origin, turn, then back. With y
  // pointing down, 90 degrees takes the tip from (25, 16) to (16, 25), an arrow pointing down.
  QTransform turn;
  turn.translate(cursorCentre.x(), cursorCentre.y());
  turn.rotate(degrees);
  turn.translate(-cursorCentre.x(), -cursorCentre.y());
  return turn.map(polylines({{{10, 8}, {10, 24}}, {{12, 16}, {25, 16}}, {{20, 11}, {25, 16}, {20, 21}}}));
}

// An arrow with a small menu of three lines beside it.
QPainterPath contextMenuPath() {
  QPainterPath path = polylines({{{2, 2}, {2, 18}, {6, 14}, {9, 21}, {11, 20}, {8, 13}, {13, 13}, {2, 2}},
                                 {{18, 12}, {26, 12}},
                                 {{18, 16}, {26, 16}},
                                 {{18, 20}, {26, 20}}});
  // The menu's frame, from (15, 8) to (29, 24), leaves room inside the bitmap for the white rim.
  path.addRect(15, 8, 14, 16);
  return path;
}

QCursor drawnCursor(CursorStyle style) {
  switch (style) {
    case CursorStyle::verticalText:
      return QCursor(strokedPixmap(verticalTextPath()), 16, 16);
    case CursorStyle::resizeLeft:
      return QCursor(strokedPixmap(oneDirectionResizePath(180)), 16, 16);
    case CursorStyle::resizeRight:
      return QCursor(strokedPixmap(oneDirectionResizePath(0)), 16, 16);
    case CursorStyle::resizeUp:
      return QCursor(strokedPixmap(oneDirectionResizePath(-90)), 16, 16);
    case CursorStyle::resizeDown:
      return QCursor(strokedPixmap(oneDirectionResizePath(90)), 16, 16);
    case CursorStyle::contextMenu:
      // The hot spot is the arrow's tip, not the centre.
      return QCursor(strokedPixmap(contextMenuPath()), 2, 2);
    default:
      // Qt's own shapes.
      break;
  }
  return QCursor();
}

}  // namespace

QCursor Cursor::systemCursor(CursorStyle style) {
  if (const std::optional<Qt::CursorShape> shape = qtShape(style)) return QCursor(*shape);
  // Kept past the application's end: pixmaps outlive no QGuiApplication.
  static auto* const drawn = new std::map<CursorStyle, QCursor>;
  auto found = drawn->find(style);
  // Drawn only on a miss.
  if (found == drawn->end()) found = drawn->emplace(style, drawnCursor(style)).first;
  return found->second;
}

}  // namespace vorlix::ui
