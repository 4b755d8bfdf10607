#pragma once

// The layout of the application's main menu: File, Edit, View, Window and
// Help, each item with its title and action, the items the delegate reaches
// connected to its outlets. The installers add what is built in code at
// launch.

#include <memory>
#include <string_view>

#include "base/Menu.h"
#include "shell/AppMenuOutlets.h"

namespace vorlix {

// The Help menu's identifier, by which the Help installer finds it.
inline constexpr std::string_view helpMenuIdentifier = "F2S-fz-NVQ";

// A new main menu whose top-level items hold the menus; `outlets` is
// connected to its items.
std::shared_ptr<Menu> makeMainMenu(AppMenuOutlets& outlets);

}  // namespace vorlix
