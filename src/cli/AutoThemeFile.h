#pragma once

// The automatic theme file: "auto/theme.nimbrel" beside the user's
// configuration file, holding one "theme = " line that the configuration can
// include, so that the theme browser can change themes without editing the
// configuration itself.

#include <string_view>

#include "cli/ThemePreview.h"

namespace nimbrel::cli::listThemes {

inline constexpr std::string_view auto_theme_file = "auto/theme.nimbrel";

// Replaces the automatic theme file with the selected theme's line, making
// its folder when missing. Nothing is written when no theme is selected or
// its name holds a control byte, which would start lines of its own in a
// file the configuration includes. Quiet whatever happens: the browser shows
// no result.
void writeAutoThemeFile(ThemePreview& state) noexcept;

}  // namespace nimbrel::cli::listThemes
