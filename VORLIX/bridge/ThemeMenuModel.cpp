/*
 * Turns menu choices into the theme override and shows the state that follows from it. Selecting,
 * going back to the default and importing all end in choose, which sets and stores the override,
 * announces it and reloads the configuration. The announcement brings readOverride back to update
 * current, from which sections and isDark take their answers, so changes announced from elsewhere
 * reach the menu the same way.
 */
#include "bridge/ThemeMenuModel.h"

#include <utility>

#include "base/Interaction.h"
#include "bridge/ThemeImporter.h"
#include "bridge/UserOverrides.h"
#include "bridge/UserThemeRegistry.h"
#include "platform/DesktopAppearance.h"

namespace vorlix {

ThemeMenuModel::ThemeMenuModel(UserOverrides& overrides, const DesktopAppearance& appearance,
                               UserThemeRegistry& userThemes, std::function<void()> reloadConfig,
                               NotificationCenter& center, const Environment& environment)
    : overrides_(overrides),
      appearance_(appearance),
      user_themes_(userThemes),
      reload_config_(std::move(reloadConfig)),
      center_(center),
      environment_(environment),
      notifications_(center) {
  // The notification tells of later changes only; an override already stored at the start has to
  // be read here.
  readOverride();
  notifications_.observe(userOverridesDidChangeNotification, nullptr, [this](const Notification&) { readOverride(); });
}

// An imported theme has no built-in entry, so it too falls through to the desktop's look.
bool ThemeMenuModel::isDark() const {
  if (const std::optional<ThemePickerEntry>& entry = current.get()) return entry->mode == ThemePickerEntry::Mode::dark;
  return appearance_.effectiveAppearance().get() == Appearance::dark;
}

std::vector<ThemeMenuModel::Section> ThemeMenuModel::sections() const {
  const std::optional<ThemePickerEntry>& chosen = current.get();
  // Compares the stored name, not the shown one: "GitHub Light" is stored as "GitHub Light
  // Default".
  const auto isChosen = [&](std::string_view themeName) { return chosen && chosen->themeName == themeName; };
  const auto builtIn = [&](std::string title, std::span<const ThemePickerEntry> entries) {
    Section section{std::move(title), {}};
    for (const ThemePickerEntry& entry : entries) {
      section.items.push_back(
          {std::string(entry.displayName), std::string(entry.themeName), isChosen(entry.themeName)});
    }
    return section;
  };
  std::vector<Section> sections{builtIn("Light", ThemePickerEntry::lightThemes()),
                                builtIn("Dark", ThemePickerEntry::darkThemes())};
  const std::vector<std::string>& imported = user_themes_.themeNames.get();
  if (!imported.empty()) {
    Section section{"Imported", {}};
    for (const std::string& name : imported) section.items.push_back({name, name, isChosen(name)});
    sections.push_back(std::move(section));
  }
  return sections;
}

void ThemeMenuModel::select(const std::string& themeName) { choose(themeName); }

void ThemeMenuModel::useSystemDefault() { choose(std::nullopt); }

Task<void> ThemeMenuModel::importThemeFromPanel() {
  ChooserOptions options;
  options.message = "Import a theme from iTerm2 (.itermcolors), Alacritty (.toml/.yml), or VORLIX (.conf).";
  const std::optional<std::string> file = co_await Interaction::shared().chooseFile(options);
  if (!file) co_return;
  const auto imported = importTheme(*file, environment_, center_);
  if (!imported) {
    co_await Interaction::shared().warning("Import failed", imported.error().description(), std::nullopt);
    co_return;
  }
  // Brings the new name into the registry's list before the choice is announced and the
  // configuration reloads.
  user_themes_.refresh();
  select(*imported);
}

void ThemeMenuModel::readOverride() {
  const std::optional<std::string>& theme = overrides_.theme.get();
  current.set(theme ? ThemePickerEntry::entry(*theme) : std::nullopt);
}

// The override is set before the announcement because readOverride reads it back from there. It is
// copied into the published value first and moved into the store second; the other way round, the
// value set would be a moved-from one. No name means no override.
void ThemeMenuModel::choose(std::optional<std::string> themeName) {
  overrides_.theme.set(themeName);
  overrides_.storeDefault(UserOverrides::themeKey, std::move(themeName));
  overrides_.postDidChange();
  if (reload_config_) reload_config_();
}

}  // namespace vorlix
