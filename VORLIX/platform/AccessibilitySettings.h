#pragma once

// The application's one reading of the desktop's accessibility settings:
// whether the user asked for less motion. The desktop's animation settings
// decide, as its settings portal reports them: GNOME's "enable-animations"
// off, or KDE's "AnimationDurationFactor" at 0. Without a portal, or with
// neither setting, motion is not reduced.
//
// Backends feed in what the desktop reports; the GUI installs its own while
// it lives, tests a fake.

#include <optional>

#include "base/Published.h"

namespace vorlix {

// What the desktop reported of its animations; nothing for a setting it
// does not have.
struct DesktopAnimationSettings {
  std::optional<bool> animationsEnabled = std::nullopt;         // "enable-animations" of "org.gnome.desktop.interface"
  std::optional<double> animationDurationFactor = std::nullopt;  // "AnimationDurationFactor" of "org.kde.kdeglobals.KDE"

  friend bool operator==(const DesktopAnimationSettings&, const DesktopAnimationSettings&) = default;
};

bool reducesMotion(const DesktopAnimationSettings& settings);

class AccessibilitySettings {
 public:
  virtual ~AccessibilitySettings() = default;
  AccessibilitySettings(const AccessibilitySettings&) = delete;
  AccessibilitySettings& operator=(const AccessibilitySettings&) = delete;

  // Published on each change.
  const Published<bool>& reduceMotion() const { return reduce_motion_; }
  Published<bool>& reduceMotion() { return reduce_motion_; }

  // The installed service or null, and installing one or none.
  static AccessibilitySettings* installed();
  static void install(AccessibilitySettings* settings);
  // The installed service's reading; false when none is installed.
  static bool reducesMotionNow();

 protected:
  AccessibilitySettings() = default;

  void setDesktopAnimations(const DesktopAnimationSettings& settings);
  const DesktopAnimationSettings& desktopAnimations() const { return animations_; }

 private:
  DesktopAnimationSettings animations_;
  Published<bool> reduce_motion_{false};
};

}  // namespace vorlix
