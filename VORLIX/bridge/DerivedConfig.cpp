#include "bridge/DerivedConfig.h"

#include <nimbrel/nimbrel.h>

#include <cstring>
#include <string_view>

#include "bridge/Config.h"

namespace vorlix {

namespace {

// The key's value, `fallback` when the core gives none.
template <class T>
T read(nimbrel_config_t config, std::string_view key, T fallback) {
  T value = fallback;
  if (config != nullptr) nimbrel_config_get(config, &value, key.data(), key.size());
  return value;
}

}  // namespace

DerivedConfig::DerivedConfig(const Config& config) {
  const nimbrel_config_t handle = config.config();
  nimbrel_config_color_s background{};
  if (handle != nullptr && nimbrel_config_get(handle, &background, "background", std::strlen("background"))) {
    backgroundColor = RgbColor{background.r, background.g, background.b};
  }
  backgroundOpacity = read<double>(handle, "background-opacity", 1.0);
  // The glass materials (-1, -2) are another platform's: no blur here.
  const std::int16_t blur = read<std::int16_t>(handle, "background-blur", 0);
  if (blur != 0 && blur != -1 && blur != -2) backgroundBlur.value = BackgroundBlur::Radius{blur};
  macosWindowShadow = read<bool>(handle, "macos-window-shadow", false);
  if (const char* family = read<const char*>(handle, "window-title-font-family", nullptr)) {
    windowTitleFontFamily = family;
  }
  const char* scrollbar_name = read<const char*>(handle, "scrollbar", nullptr);
  if (scrollbar_name != nullptr && std::string_view(scrollbar_name) == "never") scrollbar = ScrollbarVisibility::never;
}

}  // namespace vorlix
