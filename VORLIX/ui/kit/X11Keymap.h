#pragma once

// The X server's keyboard, on the connection Qt opened: its keymap with
// the rules names of the root window, and the group and keymap changes
// that XKB reports, which the application keymap follows.

#include <optional>

#include "platform/XkbLayoutNames.h"
#include "platform/XkbTranslator.h"

namespace vorlix::ui {

// The root window's _XKB_RULES_NAMES; nothing without X11.
std::optional<XkbLayoutNames> x11RulesNames();

// The core keyboard's keymap in its current group; nothing without X11
// or its XKB extension.
std::optional<XkbTranslator> x11Translator();

// From now on the application keymap (KeyboardLayout) follows the
// server's group changes and takes each new keymap. Once; nothing without
// X11.
void followX11Keyboard();

}  // namespace vorlix::ui
