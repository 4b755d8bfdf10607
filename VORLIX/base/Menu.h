#pragma once

// The application's menus, built in code: the model the interface turns into
// its menu bar and context menus. Items are shared, as the desktop's menu
// items are referenced objects: whoever keeps one (an outlet, a shortcut
// table) sees it change wherever it stands, and inserting others around it
// leaves it where it is.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/KeyboardShortcut.h"
#include "base/UUID.h"
#include "base/WindowId.h"

namespace vorlix {

struct Menu;

enum class MenuItemState : std::uint8_t { off, on, mixed };

// Who performs the item's action: the key window's responders and then the
// application delegate, or the delegate alone.
enum class MenuItemTarget : std::uint8_t { responderChain, delegate };

using MenuRepresentedObject = std::variant<std::monostate, std::string, UUID, WindowId>;

struct MenuItem {
  // None: the item cannot be found or replaced by identifier.
  std::optional<std::string> identifier = {};
  std::string title = {};
  // The name of the action the item sends ("newWindow:"); none for an item
  // without one.
  std::optional<std::string> action = {};
  std::optional<KeyboardShortcut> keyEquivalent = {};
  bool enabled = true;
  MenuItemState state = MenuItemState::off;
  std::shared_ptr<Menu> submenu = {};
  // The symbol the item shows where the desktop shows menu icons, with its
  // accessibility description; no desktop here draws one.
  std::optional<std::string> symbolName = {};
  std::optional<std::string> symbolDescription = {};
  MenuItemTarget target = MenuItemTarget::responderChain;
  MenuRepresentedObject representedObject = {};
  // Not shown; its key equivalent still works.
  bool hidden = false;
  bool separator = false;
  // Shown while the pointer rests on the item: why it is disabled, say.
  std::string toolTip = {};
  // The window whose controller (or the window itself, for the window's own
  // actions) performs the action; none: the key window's responders.
  std::optional<WindowId> targetWindow = {};

  static std::shared_ptr<MenuItem> make(MenuItem item) { return std::make_shared<MenuItem>(std::move(item)); }
  static std::shared_ptr<MenuItem> makeSeparator() { return make(MenuItem{.separator = true}); }

  // Names the symbol, described by the item's title.
  void setSymbolImage(std::string name);
};

using MenuItems = std::vector<std::shared_ptr<MenuItem>>;

struct Menu {
  // Posted with the menu as the sender just before it opens, so that
  // whoever adds items to menus of a kind can add them.
  static constexpr std::string_view willOpenNotification = "NSMenuWillOpenNotification";

  std::string title = {};
  MenuItems items = {};
  std::optional<std::string> identifier = {};
  // Runs each time the menu is about to show, before its items are
  // validated: a menu whose items follow some state rebuilds them here.
  std::function<void(Menu&)> menuNeedsUpdate = {};

  // Appends `item` and gives it back.
  MenuItem& add(MenuItem item);
  void addSeparator();
  // Where `item` stands in this menu (not in its submenus); none when it is
  // not here.
  std::optional<std::size_t> indexOf(const MenuItem& item) const;
  // The menu holding `item`, this one or one of its submenus at any depth;
  // null when none does.
  Menu* menuContaining(const MenuItem& item);

  // Inserts `item` right after the first item sending `action` and gives its
  // index; an item with the same identifier is removed first, so the item is
  // never listed twice. Nothing, and no insertion, when no item sends it.
  std::optional<std::size_t> insertItemAfterAction(MenuItem item, std::string_view action);
  void removeItemsWithIdentifiers(const std::set<std::string, std::less<>>& identifiers);
};

}  // namespace vorlix
