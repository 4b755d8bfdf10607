/*
 * Copies the values out of a Config through its accessors, except the background colour, which it
 * asks of the core directly.
 */
#include "bridge/DerivedConfig.h"

#include <nimbrel/nimbrel.h>

#include <string_view>

namespace vorlix {

DerivedConfig::DerivedConfig(const Config& config)
    : backgroundOpacity(config.backgroundOpacity()),
      backgroundBlur(config.backgroundBlur()),
      macosWindowShadow(config.macosWindowShadow()),
      windowTitleFontFamily(config.windowTitleFontFamily()),
      scrollbar(config.scrollbar()),
      resizeOverlay(config.resizeOverlay()),
      resizeOverlayPosition(config.resizeOverlayPosition()),
      resizeOverlayDuration(config.resizeOverlayDuration()) {
  // Kept apart from the property, which stands in the platform's colour.
  constexpr std::string_view key = "background";
  nimbrel_config_color_s background{};
  // Without a core configuration, or when the lookup fails, backgroundColor stays none; the zeroed
  // struct would otherwise pass for black.
  if (config.config() != nullptr && nimbrel_config_get(config.config(), &background, key.data(), key.size())) {
    backgroundColor = RgbColor{background.r, background.g, background.b};
  }
}

}  // namespace vorlix
