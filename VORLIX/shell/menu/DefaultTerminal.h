#pragma once

// Whether this application already is the desktop's default for running
// executables, which the Set as Default Terminal item asks before it offers
// to become it.

#include <functional>
#include <optional>
#include <string>

namespace vorlix {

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
