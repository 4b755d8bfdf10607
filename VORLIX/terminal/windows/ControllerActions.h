#pragma once

// The actions a terminal window's controller performs by selector, as menu
// items and the control socket name them ("closeTab:"): those added here,
// then the window's own menu actions. Parts of the application that give
// the controller actions add them here. Main thread.

#include <functional>
#include <string>
#include <string_view>

#include "base/Menu.h"

namespace vorlix {

class TerminalController;

namespace ControllerActions {

using Action = std::function<void(TerminalController&)>;

// Replaces an action added under the same selector before, and answers
// that one (empty for none). An empty action takes the selector away.
Action add(std::string selector, Action action);
// False when no action has that selector.
bool perform(TerminalController& controller, std::string_view selector);
// An action that reads what its menu item represents; performed without
// one, it reads nothing.
bool perform(TerminalController& controller, std::string_view selector, const MenuRepresentedObject& represented);
// Whether an action has that selector; a menu item for one is enabled.
bool answers(std::string_view selector);

}  // namespace ControllerActions
}  // namespace vorlix
