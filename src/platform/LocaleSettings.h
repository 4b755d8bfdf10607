#pragma once

// The system-wide locale settings of a Linux machine: LANG and LANGUAGE as
// assigned in /etc/locale.conf or, where that file cannot be read,
// /etc/default/locale.

#include <optional>
#include <span>
#include <string_view>

namespace nimbrel::platform {

inline constexpr std::string_view systemSettingsFolder = "/etc";

struct LocaleSettings {
  std::optional<std::string_view> lang;
  std::optional<std::string_view> language;
};

// The values of shell-style assignment lines (NAME=value, the value maybe in
// single or double quotes); blank lines, comments and other names are
// skipped, and a later assignment wins.
[[nodiscard]] LocaleSettings parseLocaleSettings(std::string_view text) noexcept;

// Reads the settings file of `folder` into `buffer`, which the values point
// into. Nothing when neither file can be read, or the one found does not fit.
[[nodiscard]] LocaleSettings readLocaleSettings(std::string_view folder, std::span<char> buffer) noexcept;

}  // namespace nimbrel::platform
