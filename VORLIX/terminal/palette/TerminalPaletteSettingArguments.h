#pragma once

// What the palette's setting commands make of the text typed as their
// argument, and the text their fields open with.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vorlix::TerminalPaletteSettingArguments {

struct ClearSetting {
  friend bool operator==(ClearSetting, ClearSetting) = default;
};
struct IgnoreArgument {
  friend bool operator==(IgnoreArgument, IgnoreArgument) = default;
};
using FontSizeChange = std::variant<ClearSetting, double, IgnoreArgument>;

// Blank clears the stored size; a finite positive decimal number in the C
// locale, blanks around it allowed, is stored; anything else is ignored.
// Sizes beyond the finite range could not be written to the override file.
FontSizeChange fontSizeChange(std::string_view typed);

// The stored size truncated toward zero as a whole number; none when no
// size is stored or it is not finite.
std::optional<std::string> fontSizeDefault(std::optional<double> stored);

// The tab title override: trimmed of white space and line breaks; none
// clears it.
std::optional<std::string> tabTitleOverride(std::string_view typed);

// The theme override: trimmed of blanks (line breaks stay); none inherits.
std::optional<std::string> themeOverride(std::string_view typed);

}  // namespace vorlix::TerminalPaletteSettingArguments
