#pragma once

// The default font size and the theme as the settings overrides lay them
// over the configuration, for the palette's setting commands. Each reports
// whether this build can lay it yet; an unavailable one stores nothing.
// Main thread.

#include <optional>
#include <string>

namespace vorlix {

class PaletteSettingOverrides {
 public:
  virtual ~PaletteSettingOverrides() = default;

  virtual bool defaultFontSizeAvailable() const = 0;
  virtual std::optional<double> defaultFontSize() const = 0;
  // Stores the size, none for the configuration's own, and writes it for
  // the core.
  virtual void setDefaultFontSize(std::optional<double> size) = 0;

  virtual bool themeOverrideAvailable() const = 0;
  virtual std::optional<std::string> themeOverride() const = 0;
  // None: the configuration's theme applies.
  virtual void setThemeOverride(std::optional<std::string> theme) = 0;
};

}  // namespace vorlix
