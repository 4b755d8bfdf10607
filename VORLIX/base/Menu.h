#pragma once

// The application's menus, built in code: the model the interface turns into
// its menu bar and context menus.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/KeyboardShortcut.h"

namespace vorlix {

struct Menu;

enum class MenuItemState : std::uint8_t { off, on, mixed };

struct MenuItem {
  // None: the item cannot be found or replaced by identifier.
  std::optional<std::string> identifier = {};
  std::string title = {};
  // The name of the action the item sends; none for an item without one.
  std::optional<std::string> action = {};
  std::optional<KeyboardShortcut> keyEquivalent = {};
  bool enabled = true;
  MenuItemState state = MenuItemState::off;
  std::shared_ptr<Menu> submenu = {};
  // The symbol the item shows where the desktop shows menu icons, with its
  // accessibility description; no desktop here draws one.
  std::optional<std::string> symbolName = {};
  std::optional<std::string> symbolDescription = {};

  // Names the symbol, described by the item's title.
  void setSymbolImage(std::string name);
};

struct Menu {
  std::string title;
  std::vector<MenuItem> items;

  // Inserts `item` right after the first item sending `action` and gives its
  // index; an item with the same identifier is removed first, so the item is
  // never listed twice. Nothing, and no insertion, when no item sends it.
  std::optional<std::size_t> insertItemAfterAction(MenuItem item, std::string_view action);
  void removeItemsWithIdentifiers(const std::set<std::string, std::less<>>& identifiers);
};

}  // namespace vorlix
