#pragma once

// The tab's menu of colours: the palette as the menu's one item. A choice
// hands the colour to `choose` and closes the menu. Main thread.

#include <QtWidgets/QMenu>
#include <functional>

#include "terminal/windows/TerminalTabColor.h"

namespace vorlix::ui {

// Freed when it closes.
QMenu* makeTabColorMenu(TerminalTabColor current, std::function<void(TerminalTabColor)> choose, QWidget* parent);

}  // namespace vorlix::ui
