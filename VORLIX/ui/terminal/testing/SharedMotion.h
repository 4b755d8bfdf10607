#pragma once

// The desktop's reduce-motion switch as the shared motion preferences see
// it in tests. The preferences follow the settings installed when they are
// first used, so these settings are made before that and live on.

#include "platform/testing/FakeAccessibilitySettings.h"
#include "shell/prefs/MotionPreferences.h"

namespace vorlix::ui::testing {

inline vorlix::testing::FakeAccessibilitySettings& sharedMotionSettings() {
  static vorlix::testing::FakeAccessibilitySettings* const settings = [] {
    auto* const made = new vorlix::testing::FakeAccessibilitySettings;
    MotionPreferences::shared();
    return made;
  }();
  return *settings;
}

// Reduced motion while it lives; full motion after.
class ReducedMotion {
 public:
  explicit ReducedMotion(bool reduce = true) { sharedMotionSettings().setReduceMotion(reduce); }
  ~ReducedMotion() { sharedMotionSettings().setReduceMotion(false); }
  ReducedMotion(const ReducedMotion&) = delete;
  ReducedMotion& operator=(const ReducedMotion&) = delete;
};

}  // namespace vorlix::ui::testing
