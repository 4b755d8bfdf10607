/*
 * Reduces the reported animation settings to one published flag and keeps the process-wide pointer
 * to the service that answers for it. The pointer is not owned, so it must be replaced or set to
 * null before its service is destroyed.
 */
#include "platform/AccessibilitySettings.h"

namespace vorlix {

namespace {

AccessibilitySettings* installed_accessibility = nullptr;

}  // namespace

bool reducesMotion(const DesktopAnimationSettings& settings) {
  // An empty optional equals neither false nor 0.0, so a missing setting never reduces motion.
  return settings.animationsEnabled == false || settings.animationDurationFactor == 0.0;
}

AccessibilitySettings* AccessibilitySettings::installed() { return installed_accessibility; }

void AccessibilitySettings::install(AccessibilitySettings* settings) { installed_accessibility = settings; }

bool AccessibilitySettings::reducesMotionNow() {
  return installed_accessibility != nullptr && installed_accessibility->reduceMotion().get();
}

void AccessibilitySettings::setDesktopAnimations(const DesktopAnimationSettings& settings) {
  animations_ = settings;
  reduce_motion_.set(reducesMotion(settings));
}

}  // namespace vorlix
