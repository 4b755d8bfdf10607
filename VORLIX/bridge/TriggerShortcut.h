#pragma once

// The shortcut a menu shows for a key binding's trigger:
//
//   keyboardShortcutForTrigger({NIMBREL_TRIGGER_UNICODE, 'T', NIMBREL_MODS_SUPER})  // "t" with command
//
// Only the keys a menu can carry have one: named keys such as the arrows,
// return and tab, and characters. Caps lock and the sides of the modifiers
// are not carried.

#include <nimbrel/nimbrel.h>

#include <optional>
#include <string>
#include <string_view>

#include "base/KeyboardShortcut.h"

namespace vorlix {

std::optional<KeyboardShortcut> keyboardShortcutForTrigger(const nimbrel_input_trigger_s& trigger);

// The glyphs of the shortcut `config` binds to `action` ("goto_tab:1"):
// empty without a configuration, a binding or a shortcut for it.
std::string shortcutGlyphsForAction(nimbrel_config_t config, std::string_view action);

}  // namespace vorlix
