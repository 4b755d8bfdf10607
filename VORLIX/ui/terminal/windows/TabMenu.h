#pragma once

// A tab's context menu as a right click on the tab opens it: the model the
// strip starts and the terminal windows amend, shown as a Qt menu whose
// palette item is the tab-colour palette. Main thread.

#include <memory>

#include "base/Menu.h"
#include "base/WindowId.h"

class QMenu;
class QWidget;

namespace vorlix::ui {

// The system's items for the tab of `clicked`, after every window had the
// will-open notice.
std::shared_ptr<Menu> openTabMenuModel(WindowId clicked);
// The menu of `model`, freed when it closes: a chosen item is performed as
// a tab menu's item, and a swatch of the palette colours the tab the
// palette stands for and closes the menu.
QMenu* makeTabMenu(std::shared_ptr<Menu> model, QWidget* parent);

}  // namespace vorlix::ui
