/*
 * Copies the settings a controller needs out of a Config into plain members. Some come from
 * Config's own accessors, the rest by key from the core handle, each with a preset for a key the
 * core cannot answer.
 */
#include <nimbrel/nimbrel.h>

#include <string_view>

#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {
namespace {

// The key's value, or `preset` when the core cannot answer it.
template <class T>
T readPreset(nimbrel_config_t config, std::string_view key, T preset) {
  // The core writes through this pointer, so T must be the type it stores for the key.
  T value = preset;
  if (!nimbrel_config_get(config, &value, key.data(), key.size())) return preset;
  return value;
}

}  // namespace

BaseTerminalController::DerivedConfig::DerivedConfig() : backgroundColor(Config().backgroundColor()) {}

BaseTerminalController::DerivedConfig::DerivedConfig(const Config& config)
    : macosTitlebarProxyIcon(config.macosTitlebarProxyIcon()),
      macosWindowButtons(config.macosWindowButtons()),
      macosTitlebarStyle(config.macosTitlebarStyle()),
      windowPositionX(config.windowPositionX()),
      windowPositionY(config.windowPositionY()),
      title(config.title()),
      backgroundBlur(config.backgroundBlur()),
      backgroundColor(config.backgroundColor()) {
  const nimbrel_config_t handle = config.config();
  // Without a handle these two are true, whereas an unanswered key gives false; the members read
  // below keep their declared defaults.
  if (handle == nullptr) {
    windowStepResize = true;
    maximize = true;
    return;
  }
  windowStepResize = readPreset(handle, "window-step-resize", false);
  focusFollowsMouse = readPreset(handle, "focus-follows-mouse", false);
  maximize = readPreset(handle, "maximize", false);
  // The type is spelled out because a plain 0 would make T an int.
  windowWidth = readPreset<std::uint32_t>(handle, "window-width", 0);
  windowHeight = readPreset<std::uint32_t>(handle, "window-height", 0);
  splitPreserveZoom = {readPreset<std::uint32_t>(handle, "split-preserve-zoom", 0)};
  backgroundOpacity = readPreset(handle, "background-opacity", 1.0);
}

}  // namespace vorlix
