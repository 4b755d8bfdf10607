#pragma once

// The faces a project's picture is drawn with, shared by its glyph and its
// tile on the rail: the icon image, the terminal symbol of the default
// project, or the project's initial.

#include <optional>

#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QImage>

#include "terminal/windows/ProjectDirectory.h"

class QPainter;

namespace vorlix::ui {

// Every picture of a project rounds its corners by this much.
inline constexpr double faceCornerRadius = 4;

QFont initialFont(double points);

// The project's own colour, or none.
std::optional<QColor> projectColor(const TerminalProject& project);

// The image stretched over `frame`, clipped to its rounded corners.
void paintImageFace(QPainter& painter, const QRectF& frame, const QImage& image);
// The "terminal" symbol at `points`, tinted `color`, centred in `frame`;
// false, drawing nothing, when the desktop's icon theme has no such symbol.
bool paintSymbolFace(QPainter& painter, const QRectF& frame, double points, const QColor& color);
// The project's initial in `font`, centred in `frame`.
void paintInitialFace(QPainter& painter, const QRectF& frame, const TerminalProject& project, const QFont& font,
                      const QColor& color);

}  // namespace vorlix::ui
