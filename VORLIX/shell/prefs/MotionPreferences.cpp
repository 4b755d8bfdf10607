/*
 * Copies the desktop's reduce motion setting at construction and again whenever it changes.
 */
#include "shell/prefs/MotionPreferences.h"

#include "platform/AccessibilitySettings.h"

namespace vorlix {

MotionPreferences::MotionPreferences(AccessibilitySettings* settings) {
  if (settings == nullptr) return;
  reduce_ = settings->reduceMotion().get();
  settings_observer_ = settings->reduceMotion().changed.connect([this](const bool& reduce) {
    // Comes before the assignment, so a listener that reads shouldReduceMotion at once still gets
    // the old value.
    willChange.emit();
    reduce_ = reduce;
  });
}

MotionPreferences& MotionPreferences::shared() {
  static auto* preferences = new MotionPreferences(AccessibilitySettings::installed());
  return *preferences;
}

}  // namespace vorlix
