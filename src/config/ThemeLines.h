#pragma once

// The lines of a theme file without the keys a theme may not set. Themes
// are shared and downloaded from anywhere, so they keep to appearance: the
// keys that run or type commands, change the environment, read the
// clipboard or load other files stay the user's alone.

#include <optional>
#include <string_view>

#include "base/Error.h"
#include "config/Args.h"

namespace nimbrel::config {

class Config;

// Whether a theme may set the key named `key`.
bool allowedInTheme(std::string_view key) noexcept;

class ThemeLines final : public cli::args::Source {
 public:
  // Each line left out becomes a diagnostic of `config` at its place in the
  // file: "theme {name}: key {key} is not allowed in a theme".
  ThemeLines(Config& config, cli::args::Source& lines, std::string_view theme_name) noexcept
      : config_(config), lines_(lines), theme_name_(theme_name) {}

  std::optional<std::string_view> next() noexcept override;
  Diagnostic::Location location() const noexcept override { return lines_.location(); }

  // OutOfMemory when a diagnostic could not be recorded; the lines ended
  // there.
  Result<void> result() const noexcept { return result_; }

 private:
  Config& config_;
  cli::args::Source& lines_;
  std::string_view theme_name_;
  Result<void> result_;
};

}  // namespace nimbrel::config
