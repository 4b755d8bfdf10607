#pragma once

// Shapes drawn here for the symbols the freedesktop themes lack, or that
// the installed theme does not draw.

#include <string_view>

#include <QtGui/QColor>
#include <QtGui/QPixmap>

namespace vorlix::ui {

// The symbol's outline in `colour`, `side` pixels square at `ratio`; a null
// pixmap for a symbol not drawn here.
QPixmap bundledSymbol(std::string_view symbol, const QColor& colour, int side, qreal ratio);

}  // namespace vorlix::ui
