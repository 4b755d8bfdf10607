#pragma once

// Installs a theme file the user picked into the user's themes folder, in
// the core's configuration syntax, under the file's name without its
// extension: an iTerm2 preset (.itermcolors) or an Alacritty scheme (.toml,
// .yml, .yaml) converted, any other file taken as it is when it reads as a
// theme of the core, else tried as either. Announces the new theme to the
// user theme registry.

#include <expected>
#include <filesystem>
#include <string>

#include "base/Environment.h"
#include "base/NotificationCenter.h"

namespace vorlix {

struct ThemeImportFailure {
  enum class Kind { writeFailed, unreadable, unrecognized };
  Kind kind;
  // Why the write failed, for writeFailed.
  std::string message = {};

  // The text shown to the user.
  std::string description() const;
};

// The name the theme was installed under.
std::expected<std::string, ThemeImportFailure> importTheme(const std::filesystem::path& file,
                                                          const Environment& environment = Environment::process(),
                                                          NotificationCenter& center = NotificationCenter::shared());

}  // namespace vorlix
