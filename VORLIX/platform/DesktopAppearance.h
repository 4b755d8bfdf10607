#pragma once

// The application's one appearance service: whether the application looks
// light or dark. The desktop's colour scheme decides, as its settings portal
// reports it; without a portal, or when the desktop states no preference,
// the lightness of the application palette's window colour does. A look the
// application sets for itself wins over both.
//
// Backends feed in what the desktop reports; the rest is here. The GUI
// installs its own while it lives, tests a fake.

#include <cstdint>
#include <optional>

#include "base/Appearance.h"
#include "base/Published.h"
#include "base/Rgba.h"
#include "base/Signal.h"

namespace vorlix {

// "color-scheme" of the portal's "org.freedesktop.appearance" settings.
enum class DesktopColorScheme : std::uint8_t { noPreference = 0, dark = 1, light = 2 };

// The portal's number; values it does not define read as no preference.
DesktopColorScheme desktopColorSchemeFromPortal(std::uint32_t value);

// Dark when the colour's lightness (the mean of its largest and smallest
// component) is below one half.
Appearance appearanceOfWindowColor(const Rgba& window);

// Whether the desktop asks for increased contrast: the portal's "contrast"
// of "org.freedesktop.appearance" at 1 where the portal has it, else GNOME's
// "high-contrast"; neither reads as no.
bool increasesContrast(std::optional<std::uint32_t> portal_contrast, std::optional<bool> gnome_high_contrast);

class DesktopAppearance {
 public:
  virtual ~DesktopAppearance() = default;
  DesktopAppearance(const DesktopAppearance&) = delete;
  DesktopAppearance& operator=(const DesktopAppearance&) = delete;

  // The application's look, published on each change.
  const Published<Appearance>& effectiveAppearance() const { return effective_; }
  Published<Appearance>& effectiveAppearance() { return effective_; }

  // The desktop's look alone.
  Appearance desktopAppearance() const;
  // What the portal last reported: noPreference without a portal.
  DesktopColorScheme colorScheme() const { return scheme_; }

  // The application's own look, or none to follow the desktop.
  void setApplicationAppearance(std::optional<Appearance> appearance);
  std::optional<Appearance> applicationAppearance() const { return application_; }

  // Whether the desktop asks for increased contrast; false without a portal.
  const Published<bool>& increaseContrast() const { return increase_contrast_; }
  Published<bool>& increaseContrast() { return increase_contrast_; }

  // The installed service; aborts when none was installed.
  static DesktopAppearance& shared();
  // The installed service or null, and installing one or none.
  static DesktopAppearance* installed();
  static void install(DesktopAppearance* appearance);

  // After each report of the desktop and each setting of the application's
  // own look, whether or not the effective look changed.
  Signal<> settingsChanged;

 protected:
  // Starts as a light window colour with no desktop preference.
  DesktopAppearance() = default;

  // What the portal last reported: noPreference without a portal.
  void setColorScheme(DesktopColorScheme scheme);
  void setWindowColor(const Rgba& window);
  void setIncreaseContrast(bool increase) { increase_contrast_.set(increase); }

 private:
  void update();

  DesktopColorScheme scheme_ = DesktopColorScheme::noPreference;
  Appearance palette_ = Appearance::light;
  std::optional<Appearance> application_;
  Published<Appearance> effective_{Appearance::light};
  Published<bool> increase_contrast_{false};
};

}  // namespace vorlix
