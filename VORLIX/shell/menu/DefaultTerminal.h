#pragma once

// Whether this application already is the desktop's default for shell
// scripts, which the Set as Default Terminal item asks before it offers
// to become it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

// The desktop entry the installers put in the applications folders.
inline constexpr std::string_view desktopEntryName = "vorlix.desktop";

struct DefaultTerminalQuery {
  // The file URL of the default application's desktop file; none when
  // there is none.
  std::function<std::optional<std::string>()> defaultApplication;
  // This application's; none when it is not installed with one.
  std::function<std::optional<std::string>()> thisApplication;

  // No default application counts as another one.
  bool isThisApplicationDefault() const;

  // The desktop's, through its MIME associations.
  static DefaultTerminalQuery desktop();
};

}  // namespace vorlix
