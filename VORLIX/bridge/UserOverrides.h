#pragma once

// The settings the application lays over the user's configuration files:
// kept in the user defaults, and written for the core as one managed
// configuration file that it loads after the user's own. Main thread.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/Environment.h"
#include "base/Published.h"
#include "bridge/OverrideWriter.h"
#include "bridge/PaletteSettingOverrides.h"
#include "bridge/ProjectThemeOverrides.h"
#include "bridge/RawValues.h"

namespace vorlix {

class Defaults;
class NotificationCenter;

class UserOverrides final : public OverrideWriter, public ProjectThemeOverrides, public PaletteSettingOverrides {
 public:
  // What the updater does by itself, from the "auto-update" key.
  enum class AutoUpdateMode : std::uint8_t { off, check, download };
  // The look the user chose for the application's own windows.
  enum class AppChromeAppearance : std::uint8_t { system, light, dark };

  static constexpr std::string_view themeKey = "VORLIXThemeOverride";
  static constexpr std::string_view overrideFileName = "vorlix-overrides.conf";

  // Over the standard defaults, the default centre and the process.
  static UserOverrides& shared();

  // Reads the overrides `defaults` holds.
  UserOverrides(Defaults& defaults, NotificationCenter& center, const Environment& environment);
  UserOverrides(const UserOverrides&) = delete;
  UserOverrides& operator=(const UserOverrides&) = delete;

  // No override can be set yet: the configuration decides.
  AppChromeAppearance appChromeAppearance() const { return AppChromeAppearance::system; }

  // The theme laid over the configuration's own; none: its own applies.
  Published<std::optional<std::string>> theme;

  // Project themes need the settings overrides, which this build has not:
  // they report themselves unavailable, store nothing and announce nothing.
  bool projectThemesAvailable() const override { return false; }
  std::optional<std::string> currentProjectTheme() const override { return std::nullopt; }
  void setCurrentProjectThemeSilently(std::optional<std::string> /*theme*/) override {}
  void setProjectTheme(std::optional<std::string> /*theme*/) override {}

  // The font size needs the settings overrides, and the theme line the
  // theme switcher, which this build has not: both report themselves
  // unavailable and store nothing.
  bool defaultFontSizeAvailable() const override { return false; }
  std::optional<double> defaultFontSize() const override { return std::nullopt; }
  void setDefaultFontSize(std::optional<double> /*size*/) override {}
  bool themeOverrideAvailable() const override { return false; }
  std::optional<std::string> themeOverride() const override { return theme.get(); }
  void setThemeOverride(std::optional<std::string> /*theme*/) override {}

  // Stores `value` under `key`, or removes the key for none.
  void storeDefault(std::string_view key, std::optional<std::string> value);
  // Tells the application that an override changed.
  void postDidChange();

  // Writes the overrides' lines as the file `overrideFileName`, replaced
  // whole with mode 0600 in the folder `overrideFolder`, and answers its
  // path; none when there are no lines or the write fails. A theme name
  // holding a control character gives no line, so that no name can add
  // lines of its own.
  std::optional<std::string> writeOverrideFile() override;

  // The runtime folder's vorlix (mode 0700), or without one the
  // configuration folder's: never a folder other users can write in.
  static std::filesystem::path overrideFolder(const Environment& environment);
  // That folder, made (or made private again) for this user alone; none
  // when something else stands in its place.
  static std::optional<std::filesystem::path> privateOverrideFolder(const Environment& environment);

 private:
  Defaults& defaults_;
  NotificationCenter& center_;
  const Environment& environment_;
};

// Posted, with no sender, after an override changed.
inline constexpr std::string_view userOverridesDidChangeNotification = "VORLIXUserOverridesDidChange";

template <>
struct RawValues<UserOverrides::AutoUpdateMode> {
  static constexpr std::array<std::string_view, 3> texts{"off", "check", "download"};
};

}  // namespace vorlix
