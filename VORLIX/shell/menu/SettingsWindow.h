#pragma once

// The settings window as the menu commands reach it, until the window is
// built: the catalogue keeps the pane to show and the setting to reveal;
// the window is not available, so showing it only logs, and the items that
// open it validate disabled. Main thread.

#include <optional>
#include <string>

namespace vorlix {

class SettingsCatalog {
 public:
  static SettingsCatalog& shared();

  // The pane the window shows, by its raw value ("aiAgent").
  std::string selectedTab = "general";
  // The setting last revealed, whose pane it selects.
  std::optional<std::string> revealedSetting;

  // Selects the setting's pane ("aiAgent.cli.install" is on "aiAgent") and
  // marks the setting.
  void reveal(const std::string& settingId);
};

class SettingsWindowController {
 public:
  static SettingsWindowController& shared();

  bool isAvailable() const { return false; }
  // `resetPane`: back to the first pane rather than the catalogue's.
  void showSettings(bool resetPane);
};

}  // namespace vorlix
