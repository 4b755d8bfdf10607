#pragma once

// The terminal window the user is looking at, for features that act on
// "the" window without being given one: the key window when a terminal
// controller owns it, else the main window when one does, else the first
// terminal window in window order. Main thread.

#include "platform/WindowSystem.h"

namespace vorlix {

// None without a terminal window.
PlatformWindow* frontTerminalWindow();

}  // namespace vorlix
