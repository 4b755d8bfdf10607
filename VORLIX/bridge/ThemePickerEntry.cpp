/*
 * Keeps the built-in light and dark themes in two fixed tables and looks entries up in them. The
 * tables are constant data handed out as spans, so the views stay valid for the whole run.
 */
#include "bridge/ThemePickerEntry.h"

namespace vorlix {
namespace {

using Mode = ThemePickerEntry::Mode;

constexpr std::array<ThemePickerEntry, 6> builtinLightThemes{{
    {"Builtin Light", "Builtin Light", Mode::light},
    {"Catppuccin Latte", "Catppuccin Latte", Mode::light},
    {"GitHub Light", "GitHub Light Default", Mode::light},
    {"Nord Light", "Nord Light", Mode::light},
    {"Rose Pine Dawn", "Rose Pine Dawn", Mode::light},
    {"TokyoNight Day", "TokyoNight Day", Mode::light},
}};

constexpr std::array<ThemePickerEntry, 6> builtinDarkThemes{{
    {"Builtin Dark", "Builtin Dark", Mode::dark},
    {"Catppuccin Mocha", "Catppuccin Mocha", Mode::dark},
    {"Dracula", "Dracula", Mode::dark},
    {"Nord", "Nord", Mode::dark},
    {"Rose Pine", "Rose Pine", Mode::dark},
    {"TokyoNight", "TokyoNight", Mode::dark},
}};

}  // namespace

std::span<const ThemePickerEntry> ThemePickerEntry::lightThemes() { return builtinLightThemes; }

std::span<const ThemePickerEntry> ThemePickerEntry::darkThemes() { return builtinDarkThemes; }

std::optional<ThemePickerEntry> ThemePickerEntry::entry(std::string_view themeName) {
  // Light entries come first and the first match wins; no theme name stands in both tables, so the
  // order changes no answer. "GitHub Light Default" finds the entry shown as "GitHub Light".
  for (const auto catalogue : {lightThemes(), darkThemes()}) {
    for (const ThemePickerEntry& candidate : catalogue) {
      if (candidate.themeName == themeName) return candidate;
    }
  }
  return std::nullopt;
}

}  // namespace vorlix
