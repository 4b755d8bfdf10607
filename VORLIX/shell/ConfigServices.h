#pragma once

// The application-wide services a configuration reaches that this build
// does not have yet, each standing in with what the configuration applier
// needs of it: the updater keeps its two switches, no icon is ever chosen,
// and the custom shortcut store holds what it is given.

#include <optional>
#include <string>
#include <vector>

#include "base/Signal.h"
#include "bridge/Config.h"
#include "terminal/keys/GlobalCustomShortcuts.h"
#include "terminal/keys/GlobalEventTap.h"

namespace vorlix {

class Defaults;

struct Updater {
  bool automaticallyChecksForUpdates = false;
  bool automaticallyDownloadsUpdates = false;
};

struct UpdateController {
  Updater updater;
  // Whether this build lets the updater check by itself; none: the
  // configuration decides.
  std::optional<bool> bundleEnablesAutomaticUpdateChecks;
};

// The application icon a configuration chooses.
class AppIcon {
 public:
  // The user default holding the chosen icon.
  static constexpr std::string_view defaultsKey = "CustomNimbrelIcon2";

  // None: the default icon, as every configuration gives for now.
  static std::optional<AppIcon> fromConfig(const Config& config);
  // Stores the chosen icon, or removes the stored one for none.
  static void save(const std::optional<AppIcon>& icon, Defaults& defaults);

 private:
  AppIcon() = default;
};

class CustomShortcutStore {
 public:
  static CustomShortcutStore& shared();

  const std::vector<CustomShortcut>& shortcuts() const { return shortcuts_; }
  void setShortcuts(std::vector<CustomShortcut> shortcuts) {
    shortcuts_ = std::move(shortcuts);
    changed.emit();
  }
  Signal<> changed;

 private:
  std::vector<CustomShortcut> shortcuts_;
};

}  // namespace vorlix
