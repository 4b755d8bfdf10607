#pragma once

// What a window's theme menu shows and does: the built-in light and dark
// themes, the imported ones, and going back to the configuration's own
// theme. A choice is the user overrides' theme: stored, announced, and then
// the configuration reloads. The menu's check mark and its sun or moon
// follow the announced override. Main thread.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Environment.h"
#include "base/Published.h"
#include "base/Subscriptions.h"
#include "base/Task.h"
#include "bridge/ThemePickerEntry.h"

namespace vorlix {

class DesktopAppearance;
class UserOverrides;
class UserThemeRegistry;

// How far below the top of the window's title area an accessory such as
// the theme menu sits: lower in a window with a toolbar.
constexpr int titlebarAccessoryTopInset(bool windowHasToolbar) { return windowHasToolbar ? 9 : 4; }

class ThemeMenuModel {
 public:
  struct Item {
    std::string displayName;
    std::string themeName;
    bool checked;
    friend bool operator==(const Item&, const Item&) = default;
  };
  struct Section {
    std::string title;
    std::vector<Item> items;
    friend bool operator==(const Section&, const Section&) = default;
  };

  // `reloadConfig` loads the configuration afresh after a choice; imports
  // go to the themes folder of `environment`.
  ThemeMenuModel(UserOverrides& overrides, const DesktopAppearance& appearance, UserThemeRegistry& userThemes,
                 std::function<void()> reloadConfig, NotificationCenter& center = NotificationCenter::shared(),
                 const Environment& environment = Environment::process());
  ThemeMenuModel(const ThemeMenuModel&) = delete;
  ThemeMenuModel& operator=(const ThemeMenuModel&) = delete;

  // The built-in entry of the override; none without one, or for an
  // imported theme.
  Published<std::optional<ThemePickerEntry>> current;

  // The entry's mode, or without one the application's effective look.
  bool isDark() const;
  // "sun.max.fill" or "moon.fill".
  std::string_view symbol() const { return isDark() ? "moon.fill" : "sun.max.fill"; }
  // "Light", "Dark", and "Imported" when the themes folder has themes.
  std::vector<Section> sections() const;

  void select(const std::string& themeName);
  void useSystemDefault();
  // Asks for a theme file, imports it and chooses it; a failure is shown
  // as "Import failed" and changes nothing.
  Task<void> importThemeFromPanel();

 private:
  void readOverride();
  void choose(std::optional<std::string> themeName);

  UserOverrides& overrides_;
  const DesktopAppearance& appearance_;
  UserThemeRegistry& user_themes_;
  std::function<void()> reload_config_;
  NotificationCenter& center_;
  const Environment& environment_;
  Subscriptions notifications_;
};

}  // namespace vorlix
