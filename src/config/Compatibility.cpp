/*
 * Turns entries in a retired spelling into settings of the current fields. acceptDeprecatedField
 * looks the key up in a constant table and runs the handler found there. A handler either passes
 * the value to parseField under the key's new name or writes the fields of the Config itself. It
 * answers false for a value it does not take, and the caller then sees the same result as for a
 * key without a handler.
 */
#include "config/Compatibility.h"

#include <array>

#include "base/BooleanWords.h"
#include "config/Config.h"
#include "platform/log/Log.h"

namespace nimbrel::config {

namespace {

using Value = std::optional<std::string_view>;

// The value as a boolean, an absent one being true; nothing when it is not one.
std::optional<bool> booleanValue(Value value) {
  // Just a missing value becomes "t"; an empty one is present and goes to the parser as it is.
  const Result<bool> parsed = parseBooleanWord(value.value_or("t"));
  return parsed ? std::optional(*parsed) : std::nullopt;
}

// The value applied to the key's new name.
bool renamed(Config& config, std::string_view new_key, Value value) {
  if (const Result<void> parsed = config.parseField(new_key, value); !parsed) {
    // Logged here because the caller gets a bare false, which would lose the parser's reason.
    log(Level::warning, "cli", "error parsing renamed field {}: {}", new_key, parsed.error());
    return false;
  }
  return true;
}

// Runs `apply` when the value is true; accepted for any boolean.
template <class Apply>
bool whenTrue(Value value, Apply apply) {
  const std::optional<bool> on = booleanValue(value);
  // A false value is taken but undoes nothing: colors set by earlier entries stay.
  if (on && *on) apply();
  return on.has_value();
}

// `accept` is a plain function pointer, so the lambdas in the table must capture nothing; that
// also lets the table be constexpr.
struct Handler {
  std::string_view key;
  bool (*accept)(Config&, Value);
};

constexpr TerminalColor cell_foreground{TerminalColor::CellForeground{}};
constexpr TerminalColor cell_background{TerminalColor::CellBackground{}};

constexpr std::array handlers{
    Handler{"bold-is-bright", [](Config& c, Value v) { return c.compatBoldIsBright(v); }},
    Handler{"adw-toolbar-style", [](Config& c, Value v) { return renamed(c, "gtk-toolbar-style", v); }},
    Handler{"gtk-tabs-location",
            [](Config& c, Value v) {
              // An absent value compares unequal to the text, so it is refused too.
              if (v != "hidden") return false;
              c.window_show_tab_bar = WindowShowTabBar::never;
              return true;
            }},
    Handler{"cursor-invert-fg-bg",
            [](Config& c, Value v) {
              return whenTrue(v, [&] {
                c.cursor_color = cell_foreground;
                c.cursor_text = cell_background;
              });
            }},
    Handler{"gtk-single-instance",
            [](Config& c, Value v) {
              if (v != "desktop") return false;
              c.gtk_single_instance = GtkSingleInstance::detect;
              return true;
            }},
    Handler{"background-blur-radius", [](Config& c, Value v) { return renamed(c, "background-blur", v); }},
    Handler{"selection-invert-fg-bg",
            [](Config& c, Value v) {
              return whenTrue(v, [&] {
                c.selection_foreground = cell_background;
                c.selection_background = cell_foreground;
              });
            }},
    Handler{"macos-dock-drop-behavior",
            [](Config& c, Value v) {
              if (v != "window") return false;
              c.macos_dock_drop_behavior = MacosDockDropBehavior::new_window;
              return true;
            }},
};

}  // namespace

bool acceptDeprecatedField(Config& config, std::string_view key, Value value) noexcept {
  for (const Handler& handler : handlers) {
    // The first match decides, even when its handler refuses; a second entry with the same key
    // would never run.
    if (handler.key == key) return handler.accept(config, value);
  }
  return false;
}

}  // namespace nimbrel::config
