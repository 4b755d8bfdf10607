/*
 * Picks three status colours from a standard or a high-contrast palette. The constructor reads the
 * user's choice from the defaults and the desktop's from its appearance service, and either one
 * being true selects the high-contrast set. Both setters emit willChange before they assign, so a
 * listener that reads a colour during the signal still gets the old one.
 */
#include "shell/prefs/AccessibilityTheme.h"

#include <string>

#include "base/Defaults.h"
#include "platform/DesktopAppearance.h"

namespace vorlix {

namespace {

// The toolkit's named green, orange and red, and their high-contrast forms.
constexpr Rgba standardGreen{0, 128.0 / 255, 0};
constexpr Rgba standardOrange{1, 165.0 / 255, 0};
constexpr Rgba standardRed{1, 0, 0};
constexpr Rgba contrastSuccess{0, 0.45, 0.85};
constexpr Rgba contrastWarning{0.85, 0.5, 0};
constexpr Rgba contrastDanger{0.85, 0.2, 0.05};

}  // namespace

AccessibilityTheme::AccessibilityTheme(Defaults& defaults, DesktopAppearance* desktop)
    : defaults_(defaults), user_(defaults.boolValue(highContrastKey)) {
  if (desktop == nullptr) return;
  system_ = desktop->increaseContrast().get();
  // The lambda holds a bare this, so the connection is kept in a member and does not outlive the
  // theme.
  desktop_observer_ = desktop->increaseContrast().changed.connect(
      [this](const bool& increase) { setSystemPrefersHighContrast(increase); });
}

AccessibilityTheme& AccessibilityTheme::shared() {
  static auto* theme = new AccessibilityTheme(Defaults::standard(), DesktopAppearance::installed());
  return *theme;
}

void AccessibilityTheme::setUserPrefersHighContrast(bool prefers) {
  willChange.emit();
  user_ = prefers;
  defaults_.set(std::string(highContrastKey), DefaultsValue(prefers));
}

// Not written to the defaults, where it would be mistaken for the user's own choice.
void AccessibilityTheme::setSystemPrefersHighContrast(bool prefers) {
  willChange.emit();
  system_ = prefers;
}

Rgba AccessibilityTheme::successColor() const { return highContrast() ? contrastSuccess : standardGreen; }

Rgba AccessibilityTheme::warningColor() const { return highContrast() ? contrastWarning : standardOrange; }

Rgba AccessibilityTheme::dangerColor() const { return highContrast() ? contrastDanger : standardRed; }

}  // namespace vorlix
