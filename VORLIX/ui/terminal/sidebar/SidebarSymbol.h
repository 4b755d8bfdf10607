#pragma once

// A symbol of the sidebar's rows as a label: the theme's icon at a size in
// points, tinted in one colour. Its "symbol" property names it, so that
// styles and tests can tell which it is.

#include <string_view>

#include <QtGui/QColor>

class QLabel;
class QWidget;

namespace vorlix::ui {

QLabel* sidebarSymbolLabel(std::string_view symbol, int points, const QColor& color, QWidget* parent = nullptr);

}  // namespace vorlix::ui
