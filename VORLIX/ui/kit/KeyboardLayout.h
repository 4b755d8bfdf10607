#pragma once

// Which keyboard layout the keys type in, as "xkb:" and the layout of the
// application keymap's active group: "xkb:us", "xkb:de(nodeadkeys)".
// Reading it before and after a key press shows whether the press switched
// layouts.

#include <optional>
#include <string>

#include "platform/XkbLayoutNames.h"
#include "platform/XkbTranslator.h"

namespace vorlix::ui {

class KeyboardLayout {
 public:
  // Nothing when no keymap is loaded.
  static std::optional<std::string> id();

  // The application's keymap, compiled on first use from sessionNames();
  // null when it did not compile. Main thread only.
  static XkbTranslator* translator();
  // Replaces the application's keymap, after the session's layouts changed.
  static void useTranslator(std::optional<XkbTranslator> translator);

  // On X11 the root window's _XKB_RULES_NAMES; otherwise the environment's
  // XKB_DEFAULT_* or /etc/default/keyboard, else "us".
  static XkbLayoutNames sessionNames();
};

}  // namespace vorlix::ui
