// A key pressed where no menu bar sees it, found among the main menu's key
// equivalents.

#include "bridge/MenuShortcutManager.h"
#include "shell/menu/MainMenu.h"

namespace vorlix {
namespace {

using ShortcutKey = MenuShortcutManager::MenuShortcutKey;

MenuItem* itemWithKey(const Menu& menu, const ShortcutKey& key) {
  for (const std::shared_ptr<MenuItem>& item : menu.items) {
    if (item->keyEquivalent &&
        ShortcutKey::make(item->keyEquivalent->key.character(), item->keyEquivalent->modifiers) == key) {
      return item.get();
    }
    if (item->submenu) {
      if (MenuItem* const found = itemWithKey(*item->submenu, key)) return found;
    }
  }
  return nullptr;
}

}  // namespace

bool MainMenu::performKeyEquivalent(std::string_view characters, const KeyModifiers& modifiers) {
  const std::optional<ShortcutKey> key = ShortcutKey::make(characters, modifiers);
  if (!key) return false;
  MenuItem* const item = itemWithKey(root(), *key);
  return item != nullptr && trigger(*item);
}

}  // namespace vorlix
