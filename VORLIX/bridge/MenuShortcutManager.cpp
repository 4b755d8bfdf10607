/*
 * Keeps a map from normalised shortcuts to menu items, filled when items are synchronised with the
 * configuration and searched when a key is pressed. Both sides build their key with
 * MenuShortcutKey::make, so a binding and a key press that express shift differently still meet in
 * one entry. Entries of an earlier configuration stay until they are replaced, found expired or
 * cleared with removeAll.
 */
#include "bridge/MenuShortcutManager.h"

#include <functional>

#include "base/MainThread.h"
#include "base/TextCase.h"
#include "bridge/TriggerShortcut.h"

namespace vorlix {

std::optional<MenuShortcutManager::MenuShortcutKey> MenuShortcutManager::MenuShortcutKey::make(
    std::string_view keyEquivalent, const KeyModifiers& modifiers) {
  std::string lower = lowercased(keyEquivalent);
  if (lower.empty()) return std::nullopt;
  // Caps lock, numeric pad and the like are dropped, as equality compares the whole set and they
  // would prevent a match.
  KeyModifiers kept{
      .control = modifiers.control, .option = modifiers.option, .shift = modifiers.shift, .command = modifiers.command};
  const std::string upper = uppercased(lower);
  // Shift is implied only by a character that is its own upper case and has a different lower
  // case: "T" gains it, "=" does not, nor does "ß", whose upper case is "SS".
  const bool hasCase = upper != lower;
  if (hasCase && keyEquivalent == upper) kept.shift = true;
  return MenuShortcutKey{std::move(lower), kept};
}

std::size_t MenuShortcutManager::KeyHash::operator()(const MenuShortcutKey& key) const {
  const KeyModifiers& m = key.modifiers;
  // Shift with command gives 4 + 8 = 12. The bits stay below 16, so under the factor 31 one
  // character with different modifiers gives different hashes.
  const std::size_t bits = (m.control ? 1U : 0U) | (m.option ? 2U : 0U) | (m.shift ? 4U : 0U) | (m.command ? 8U : 0U);
  return std::hash<std::string>{}(key.keyEquivalent) * 31 + bits;
}

bool MenuShortcutManager::syncMenuShortcut(const Config& config, std::optional<std::string_view> action,
                                           const std::shared_ptr<MenuShortcutItem>& item) {
  assertMainThread("MenuShortcutManager::syncMenuShortcut");
  if (!action || config.config() == nullptr) return false;
  const std::optional<KeyboardShortcut> shortcut = shortcutForAction(config.config(), *action);
  if (!shortcut) return false;
  std::optional<MenuShortcutKey> key = MenuShortcutKey::make(shortcut->key.character(), shortcut->modifiers);
  if (!key) return false;
  // Has to come before the next statement, which moves the key's text into the map.
  item->setKeyEquivalent(KeyboardShortcut{KeyEquivalent(key->keyEquivalent), key->modifiers});
  // The last item synchronised wins the key; an earlier one goes on showing the shortcut but is no
  // longer triggered by it.
  menuItemsByShortcut_.insert_or_assign(std::move(*key), item);
  return true;
}

bool MenuShortcutManager::performMenuShortcut(std::string_view characters, const KeyModifiers& modifiers) {
  assertMainThread("MenuShortcutManager::performMenuShortcut");
  const std::optional<MenuShortcutKey> key = MenuShortcutKey::make(characters, modifiers);
  if (!key) return false;
  const auto found = menuItemsByShortcut_.find(*key);
  if (found == menuItemsByShortcut_.end()) return false;
  // The strong pointer holds the item through trigger(), even if its action makes the menu drop
  // it.
  const std::shared_ptr<MenuShortcutItem> item = found->second.lock();
  if (!item) {
    menuItemsByShortcut_.erase(found);
    return false;
  }
  // The entry stays, so the same key works once the item is enabled again.
  if (!item->enabledAfterValidation()) return false;
  item->trigger();
  return true;
}

}  // namespace vorlix
