#pragma once

// A menu item as the menu shortcut manager reaches it: the menus own their
// items, the manager only points at them.

#include <optional>

#include "base/KeyboardShortcut.h"

namespace vorlix {

class MenuShortcutItem {
 public:
  virtual ~MenuShortcutItem() = default;

  // None: the item shows no shortcut.
  virtual void setKeyEquivalent(const std::optional<KeyboardShortcut>& shortcut) = 0;
  // Whether the item is in a menu and enabled once its menu has checked it.
  virtual bool enabledAfterValidation() = 0;
  // Performs the item's action.
  virtual void trigger() = 0;
};

}  // namespace vorlix
