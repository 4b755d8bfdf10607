#pragma once

// Which keyboard layout the keys type in, as "xkb:" and the layout of the
// application keymap's active group: "xkb:us", "xkb:de(nodeadkeys)".
// Reading it before and after a key press shows whether the press switched
// layouts. On X11 the keymap is the server's and follows its changes;
// elsewhere it is compiled from the session's layout names.

#include <optional>
#include <string>

#include "base/Signal.h"
#include "platform/XkbLayoutNames.h"
#include "platform/XkbTranslator.h"

namespace vorlix::ui {

class KeyboardLayout {
 public:
  // Nothing when no keymap is loaded.
  static std::optional<std::string> id();

  // The application's keymap, loaded on first use; null when there is
  // none. Main thread only.
  static XkbTranslator* translator();
  // Replaces the application's keymap, after the session's layouts changed.
  static void useTranslator(std::optional<XkbTranslator> translator);
  // Makes `group` the keymap's active one; groups it lacks are ignored.
  static void useGroup(std::uint32_t group);

  // The active layout changed: another group or another keymap. Main thread.
  static Signal<>& changed();

  // On X11 the root window's _XKB_RULES_NAMES; otherwise the environment's
  // XKB_DEFAULT_* or /etc/default/keyboard, else "us".
  static XkbLayoutNames sessionNames();
};

}  // namespace vorlix::ui
