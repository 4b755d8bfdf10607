/*
 * Resolves a path of titles to one menu item, descending a submenu per title and taking the first
 * match at each level.
 */
#include "shell/menu/MainMenu.h"

namespace vorlix {

MenuItem* MainMenu::itemAt(const std::vector<std::string>& titles) {
  Menu* menu = &root();
  MenuItem* found = nullptr;
  for (const std::string& title : titles) {
    if (menu == nullptr) return nullptr;
    found = nullptr;
    for (const std::shared_ptr<MenuItem>& item : menu->items) {
      if (!item->separator && item->title == title) {
        found = item.get();
        break;
      }
    }
    if (found == nullptr) return nullptr;
    menu = found->submenu.get();
  }
  // An empty path gives null, not the root.
  return found;
}

}  // namespace vorlix
