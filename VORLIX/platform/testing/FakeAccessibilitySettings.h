#pragma once

// Accessibility settings whose desktop the test plays. While it lives it is
// the installed service (the one before it comes back when it goes).

#include "platform/AccessibilitySettings.h"

namespace vorlix::testing {

class FakeAccessibilitySettings final : public AccessibilitySettings {
 public:
  FakeAccessibilitySettings() : previous_(AccessibilitySettings::installed()) { AccessibilitySettings::install(this); }
  ~FakeAccessibilitySettings() override { AccessibilitySettings::install(previous_); }

  using AccessibilitySettings::setDesktopAnimations;

  // As a desktop whose animations are switched off, or on again.
  void setReduceMotion(bool reduce) { setDesktopAnimations({.animationsEnabled = !reduce}); }

 private:
  AccessibilitySettings* previous_;
};

}  // namespace vorlix::testing
