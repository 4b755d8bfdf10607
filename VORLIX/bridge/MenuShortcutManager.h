#pragma once

// Gives menu items the shortcuts the user's keybindings assign to their
// actions, and finds the item that carries the shortcut of a pressed key:
//
//   if (!manager.syncMenuShortcut(config, "new_tab", item)) item->setKeyEquivalent(std::nullopt);
//   manager.performMenuShortcut("t", {.control = true, .shift = true});  // triggers the item when enabled
//
// The manager never keeps an item alive: an entry whose item is gone is
// dropped when a key finds it. Main thread.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/KeyModifiers.h"
#include "bridge/Config.h"
#include "bridge/MenuShortcutItem.h"

namespace vorlix {

class MenuShortcutManager {
 public:
  struct MenuShortcutKey {
    // Lower case.
    std::string keyEquivalent;
    // Shift, control, option and command alone.
    KeyModifiers modifiers;

    // None for an empty key. An upper-case letter stands for itself with
    // shift: "T" with command is "t" with shift and command.
    static std::optional<MenuShortcutKey> make(std::string_view keyEquivalent, const KeyModifiers& modifiers);

    friend bool operator==(const MenuShortcutKey&, const MenuShortcutKey&) = default;
  };

  // Whether `item` now carries the shortcut bound to `action` in `config`;
  // false leaves the item as it was (no action, no configuration, no binding
  // or none a menu can show).
  bool syncMenuShortcut(const Config& config, std::optional<std::string_view> action,
                        const std::shared_ptr<MenuShortcutItem>& item);

  // Triggers the item last synchronised with the shortcut of a key whose
  // characters, with no modifier but shift applied, are `characters`; false
  // when there is none, it is gone, or it is disabled.
  bool performMenuShortcut(std::string_view characters, const KeyModifiers& modifiers);

  // Forgets every item, before all are synchronised again.
  void removeAll() { menuItemsByShortcut_.clear(); }

 private:
  struct KeyHash {
    std::size_t operator()(const MenuShortcutKey& key) const;
  };

  std::unordered_map<MenuShortcutKey, std::weak_ptr<MenuShortcutItem>, KeyHash> menuItemsByShortcut_;
};

}  // namespace vorlix
