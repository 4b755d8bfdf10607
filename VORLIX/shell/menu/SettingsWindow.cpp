/*
 * Keeps the chosen settings pane in one process-wide object and logs a notice where a window would
 * open.
 */
#include "shell/menu/SettingsWindow.h"

#include "base/Logger.h"

namespace vorlix {

namespace {

constexpr Logger settings_log{"settings"};

}  // namespace

SettingsCatalog& SettingsCatalog::shared() {
  static SettingsCatalog catalog;
  return catalog;
}

void SettingsCatalog::reveal(const std::string& settingId) {
  // An id without a dot is taken whole, since `find` then returns npos.
  selectedTab = settingId.substr(0, settingId.find('.'));
  revealedSetting = settingId;
}

SettingsWindowController& SettingsWindowController::shared() {
  static SettingsWindowController controller;
  return controller;
}

void SettingsWindowController::showSettings(bool resetPane) {
  // `resetPane` changes only the name logged; the catalogue's `selectedTab` stays as it was.
  settings_log.notice("the settings window is not available in this build (pane {})",
                      resetPane ? "general" : SettingsCatalog::shared().selectedTab);
}

}  // namespace vorlix
