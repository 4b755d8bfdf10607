#pragma once

// The theme of the current project as the settings overrides hand it to
// the core: a theme stored here is written into the managed override file,
// which the core loads after the user's configuration. Main thread.

#include <optional>
#include <string>

namespace vorlix {

class ProjectThemeOverrides {
 public:
  virtual ~ProjectThemeOverrides() = default;

  // False while this build cannot lay a project's theme over the
  // configuration: then nothing is stored and nothing is written.
  virtual bool projectThemesAvailable() const = 0;
  virtual std::optional<std::string> currentProjectTheme() const = 0;
  // Stores the theme as it stands, announcing nothing.
  virtual void setCurrentProjectThemeSilently(std::optional<std::string> theme) = 0;
  // Stores the theme trimmed of white space, none for an empty one, and
  // announces the change when the stored theme changed.
  virtual void setProjectTheme(std::optional<std::string> theme) = 0;
};

}  // namespace vorlix
