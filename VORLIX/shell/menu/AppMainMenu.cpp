/*
 * Validates and performs menu items through one responder chain; trigger validates first, so a
 * disabled item is not performed.
 */
#include "shell/menu/AppMainMenu.h"

#include "shell/AppDelegate.h"
#include "shell/menu/MainMenuDefinition.h"

namespace vorlix {

// The chain is built from commands_, so the header has to declare commands_ before chain_.
AppMainMenu::AppMainMenu(AppDelegate& delegate)
    : root_(makeMainMenu(delegate)), commands_(delegate), chain_(commands_) {}

void AppMainMenu::willShow(Menu& menu) {
  // May replace the items, so it runs before they are walked and validated.
  if (menu.menuNeedsUpdate) menu.menuNeedsUpdate(menu);
  for (const std::shared_ptr<MenuItem>& item : menu.items) {
    if (!item->separator) chain_.validate(*item);
  }
}

bool AppMainMenu::trigger(MenuItem& item) { return validate(item) && chain_.perform(item); }

bool AppMainMenu::validate(MenuItem& item) {
  if (item.separator) return false;
  chain_.validate(item);
  return item.enabled;
}

}  // namespace vorlix
