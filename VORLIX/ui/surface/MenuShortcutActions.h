#pragma once

// Menu actions that carry the user's keybindings:
//
//   MenuShortcutActions shortcuts(app.menuShortcutManager());
//   buildMenuBar(menu, bar, validate, shortcuts.adder());
//   shortcuts.sync(*app.config.get());  // after building, and after each configuration change
//
// and a key equivalent pressed in a pane performs the action that carries
// it, through the same manager.

#include <memory>
#include <vector>

#include "bridge/Config.h"
#include "bridge/MenuShortcutManager.h"
#include "ui/kit/MenuBuilder.h"

class QKeyEvent;

namespace vorlix::ui {

class MenuShortcutActions {
 public:
  explicit MenuShortcutActions(MenuShortcutManager& manager) : manager_(manager) {}

  // The hook of buildMenu and buildMenuBar that adds each action.
  MenuActionAdded adder();
  // An action of an item that sends an action; others are left alone. The
  // action keeps its shortcut until the next sync.
  void add(QAction& action, const MenuItem& item, const MenuItemCheck& check);
  // Each action still there gets its action's binding as its shortcut, or
  // none when the action has no binding a menu can show.
  void sync(const Config& config);

  class Item;

 private:
  MenuShortcutManager& manager_;
  std::vector<std::weak_ptr<Item>> items_;
};

// Performs the menu action that carries the key's shortcut; false when none
// does or it is disabled, so that the key goes on.
bool performMenuShortcut(MenuShortcutManager& manager, const QKeyEvent& event);

}  // namespace vorlix::ui
