#pragma once

// The application's main menu as the terminal palette lists and performs
// it; the application installs it at launch. Main thread.

#include <functional>

#include "base/Menu.h"

namespace vorlix {

struct PaletteMainMenu {
  // Null while the application has no main menu.
  std::function<const Menu*()> root = {};
  // Performs the item as a click does.
  std::function<void(MenuItem&)> trigger = {};

  // Empty until installed.
  static PaletteMainMenu& installed();
};

}  // namespace vorlix
