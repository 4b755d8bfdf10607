/*
 * Turns the configuration's theme word into an appearance, consulting the background's luminance
 * for "auto" alone.
 */
#include "bridge/WindowAppearance.h"

#include <string_view>

namespace vorlix {

std::optional<Appearance> windowAppearanceForConfig(nimbrel_config_t config, Rgba background) {
  if (config == nullptr) return std::nullopt;
  constexpr std::string_view key = "window-theme";
  const char* theme = nullptr;
  // A null theme must be turned away here as well as a failed lookup, because building a
  // string_view from a null pointer is undefined.
  if (!nimbrel_config_get(config, &theme, key.data(), key.size()) || theme == nullptr) return std::nullopt;
  const std::string_view name = theme;
  if (name == "dark") return Appearance::dark;
  if (name == "light") return Appearance::light;
  if (name == "auto") return background.luminance() > 0.5 ? Appearance::light : Appearance::dark;
  return std::nullopt;
}

}  // namespace vorlix
