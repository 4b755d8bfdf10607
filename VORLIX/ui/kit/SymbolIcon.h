#pragma once

// The icons of the symbol names views are written with, from the
// freedesktop icon theme.

#include <optional>
#include <string_view>

#include <QtGui/QIcon>
#include <QtGui/QPixmap>

namespace vorlix::ui {

// The freedesktop icon name standing for `symbol`, or nothing.
std::optional<std::string_view> freedesktopIconName(std::string_view symbol);

// The theme's icon for `symbol`; a null icon when the symbol has no name or
// the theme no icon.
QIcon symbolIcon(std::string_view symbol);

// The symbol's shape in one colour, `side` pixels square at `ratio`, as a
// template symbol is drawn, from the theme or else drawn here; a null
// pixmap when neither has it.
QPixmap tintedSymbol(std::string_view symbol, const QColor& colour, int side, qreal ratio);

}  // namespace vorlix::ui
