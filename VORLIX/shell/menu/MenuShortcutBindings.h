#pragma once

// Which main menu items carry the shortcut the user's keybindings give an
// action: the binding action, in the core's syntax, and the outlet of its
// item. The configuration applier walks it in order.

#include <array>
#include <memory>
#include <string_view>

#include "shell/AppMenuOutlets.h"

namespace vorlix {

struct MenuShortcutBinding {
  std::string_view action;
  AppMenuOutlet outlet;
};

const std::array<MenuShortcutBinding, 51>& menuShortcutBindings();

}  // namespace vorlix
