#pragma once

// The colours every kit view paints with: the semantic ones come from the
// view's palette, so that they follow the desktop's light or dark look, and
// the status colours are fixed.

#include <variant>

#include <QtGui/QColor>
#include <QtGui/QPalette>

namespace vorlix::ui {

enum class SemanticColor {
  label,           // the window's text
  secondaryLabel,  // the window's text at 55 %
  tertiaryLabel,   // the window's text at 26 %
  accent,          // the highlight
  secondaryFill,   // the window's text at 10 %
};

QColor semanticColor(SemanticColor color, const QPalette& palette);

// A colour of its own, or one the palette gives.
using KitColor = std::variant<QColor, SemanticColor>;

QColor resolved(const KitColor& color, const QPalette& palette);

// `color` at `alpha`, from 0 to 1.
QColor withAlpha(QColor color, double alpha);
// `color` with its own alpha times `opacity`, as a view's opacity fades it.
QColor withOpacity(QColor color, double opacity);

// The status colours.
namespace DesignColor {

// The desktop's standard green, orange and red.
QColor success();
QColor warning();
QColor danger();
QColor info();
QColor successHighContrast();
QColor warningHighContrast();
QColor dangerHighContrast();

}  // namespace DesignColor

}  // namespace vorlix::ui
