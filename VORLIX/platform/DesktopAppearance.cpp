/*
 * Combines three inputs into one effective look: the application's own setting first, then the
 * portal's scheme, then the palette's lightness. The setters of these inputs store the value and
 * call update, which recomputes the result from all three, so the order of reports does not
 * matter. Increased contrast is decided apart from the look.
 */
#include "platform/DesktopAppearance.h"

#include <algorithm>
#include <cstdlib>

#include "base/Logger.h"

namespace vorlix {

namespace {

DesktopAppearance* installed_appearance = nullptr;

}  // namespace

DesktopColorScheme desktopColorSchemeFromPortal(std::uint32_t value) {
  switch (value) {
    case 1: return DesktopColorScheme::dark;
    case 2: return DesktopColorScheme::light;
    default: return DesktopColorScheme::noPreference;
  }
}

Appearance appearanceOfWindowColor(const Rgba& window) {
  const auto [darkest, lightest] = std::minmax({window.red, window.green, window.blue});
  // Pure red gives (0 + 1) / 2 = 0.5, which is not below the limit and so reads as light.
  return (darkest + lightest) / 2 < 0.5 ? Appearance::dark : Appearance::light;
}

Appearance DesktopAppearance::desktopAppearance() const {
  switch (scheme_) {
    case DesktopColorScheme::dark: return Appearance::dark;
    case DesktopColorScheme::light: return Appearance::light;
    case DesktopColorScheme::noPreference: break;
  }
  return palette_;
}

void DesktopAppearance::setApplicationAppearance(std::optional<Appearance> appearance) {
  application_ = appearance;
  update();
}

void DesktopAppearance::setColorScheme(DesktopColorScheme scheme) {
  scheme_ = scheme;
  update();
}

void DesktopAppearance::setWindowColor(const Rgba& window) {
  // Stored even while a scheme overrides it, so a later noPreference falls back to the current
  // palette.
  palette_ = appearanceOfWindowColor(window);
  update();
}

void DesktopAppearance::update() {
  // Set before the signal goes out, so that its listeners read the new look.
  effective_.set(application_.value_or(desktopAppearance()));
  settingsChanged.emit();
}

bool increasesContrast(std::optional<std::uint32_t> portal_contrast, std::optional<bool> gnome_high_contrast) {
  // A portal answer of 0 is final, even when GNOME's setting is on.
  if (portal_contrast) return *portal_contrast == 1;
  return gnome_high_contrast.value_or(false);
}

DesktopAppearance& DesktopAppearance::shared() {
  if (installed_appearance == nullptr) {
    Logger{"DesktopAppearance"}.fault("no appearance service is installed");
    std::abort();
  }
  return *installed_appearance;
}

DesktopAppearance* DesktopAppearance::installed() { return installed_appearance; }

void DesktopAppearance::install(DesktopAppearance* appearance) { installed_appearance = appearance; }

}  // namespace vorlix
