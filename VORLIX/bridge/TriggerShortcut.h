#pragma once

// The shortcut a menu shows for a key binding's trigger:
//
//   keyboardShortcutForTrigger({NIMBREL_TRIGGER_UNICODE, 'T', NIMBREL_MODS_CTRL | NIMBREL_MODS_SHIFT})  // Ctrl+Shift+T
//
// Only the keys a menu can carry have one: named keys such as the arrows,
// return and tab, the function keys, and characters. Caps lock and the sides of the modifiers
// are not carried.

#include <nimbrel/nimbrel.h>

#include <optional>
#include <string>
#include <string_view>

#include "base/KeyboardShortcut.h"

namespace vorlix {

std::optional<KeyboardShortcut> keyboardShortcutForTrigger(const nimbrel_input_trigger_s& trigger);

// The shortcut `config` binds to `action` ("new_tab"): its plain binding's,
// else, for an action bound only where it can be performed (copy with a
// selection), that binding's. None without a configuration, a binding or a
// shortcut for it.
std::optional<KeyboardShortcut> shortcutForAction(nimbrel_config_t config, std::string_view action);

// The text of the shortcut `config` binds to `action` ("goto_tab:1" gives
// "Alt+1"): empty without a configuration, a binding or a shortcut for it.
std::string shortcutTextForAction(nimbrel_config_t config, std::string_view action);

}  // namespace vorlix
