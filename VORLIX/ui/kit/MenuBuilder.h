#pragma once

// The application's menu model turned into Qt menus. Each menu checks its
// items as it opens: an item is enabled when the model enables it and the
// validator, when given, accepts it. Items draw no icons, whatever symbol
// they name. Each action carries its item's action name as its data and its
// identifier as its object name.

#include <functional>

#include "base/Menu.h"

class QAction;
class QMenu;
class QMenuBar;

namespace vorlix::ui {

using MenuItemValidator = std::function<bool(const MenuItem&)>;
// Whether an item may be used now: the check its menu runs as it opens.
using MenuItemCheck = std::function<bool()>;
// Told of each action made, with its item and that item's check.
using MenuActionAdded = std::function<void(QAction& action, const MenuItem& item, const MenuItemCheck& check)>;

// Adds one menu per item of `menu` (an item without a submenu as a plain
// action of the bar).
void buildMenuBar(const Menu& menu, QMenuBar* bar, const MenuItemValidator& validate = {},
                  const MenuActionAdded& added = {});
// Adds the items of `menu` to `qmenu`, submenus included.
void buildMenu(const Menu& menu, QMenu* qmenu, const MenuItemValidator& validate = {},
               const MenuActionAdded& added = {});
// Shows the item's present state in the action made for it: title,
// enabled, check mark, hidden and shortcut.
void updateAction(QAction& action, const MenuItem& item);

}  // namespace vorlix::ui
