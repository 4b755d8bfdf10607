/*
 * Gives the application icon and the shared shortcut store; as fromConfig() yields none, saving
 * its result clears the stored icon.
 */
#include "shell/ConfigServices.h"

#include "base/Defaults.h"

namespace vorlix {

std::optional<AppIcon> AppIcon::fromConfig(const Config& /*config*/) { return std::nullopt; }

void AppIcon::save(const std::optional<AppIcon>& icon, Defaults& defaults) {
  if (!icon) defaults.remove(defaultsKey);
}

CustomShortcutStore& CustomShortcutStore::shared() {
  static CustomShortcutStore store;
  return store;
}

}  // namespace vorlix
