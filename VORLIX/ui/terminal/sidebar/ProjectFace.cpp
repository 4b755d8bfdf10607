/*
 * Draws the alternative pictures of a project with a painter the caller supplies, which must be
 * active. The image and initial faces save and restore the painter around their changes, while the
 * symbol face does its tinting on a separate pixmap and reports whether it drew, so that the
 * caller can fall back to another face.
 */
#include "ui/terminal/sidebar/ProjectFace.h"

#include <cmath>

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>

#include "terminal/sidebar/ProjectGlyphValues.h"
#include "ui/kit/SymbolIcon.h"

namespace vorlix::ui {

QFont initialFont(double points) {
  QFont font;
  font.setPointSizeF(points);
  font.setWeight(QFont::DemiBold);
  return font;
}

std::optional<QColor> projectColor(const TerminalProject& project) {
  const std::optional<Rgba> colour = glyphColor(project);
  if (!colour) return std::nullopt;
  // Only the three colour channels are carried over, so the result is opaque.
  return QColor::fromRgbF(float(colour->red), float(colour->green), float(colour->blue));
}

void paintImageFace(QPainter& painter, const QRectF& frame, const QImage& image) {
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath rounded;
  rounded.addRoundedRect(frame, faceCornerRadius, faceCornerRadius);
  painter.setClipPath(rounded);
  painter.drawImage(frame, image);
  painter.restore();
}

bool paintSymbolFace(QPainter& painter, const QRectF& frame, double points, const QColor& color) {
  const QIcon icon = symbolIcon("terminal");
  if (icon.isNull()) return false;
  const int side = int(std::lround(points));
  // Asking for the pixmap at the device's ratio keeps the symbol sharp on dense screens.
  const qreal scale = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
  QPixmap tinted = icon.pixmap(QSize(side, side), scale);
  if (tinted.isNull()) return false;
  {
    // The inner scope ends this painter before the pixmap it paints on is drawn.
    QPainter tint(&tinted);
    // SourceIn keeps the symbol's coverage and replaces its colour, so soft edges survive the
    // tint.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(tinted.rect(), color);
  }
  // Back to logical units: 28 pixels at a ratio of 2 cover 14.
  const QSizeF drawn = QSizeF(tinted.size()) / tinted.devicePixelRatioF();
  painter.drawPixmap(QRectF(frame.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), tinted,
                     QRectF(tinted.rect()));
  return true;
}

void paintInitialFace(QPainter& painter, const QRectF& frame, const TerminalProject& project, const QFont& font,
                      const QColor& color) {
  painter.save();
  painter.setFont(font);
  painter.setPen(color);
  painter.drawText(frame, Qt::AlignCenter, QString::fromStdString(glyphInitial(project)));
  painter.restore();
}

}  // namespace vorlix::ui
