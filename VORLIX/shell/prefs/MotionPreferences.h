#pragma once

// Whether animated views leave their animation out: the desktop's reduce
// motion setting, followed while the application runs. Nothing is stored.

#include "base/Connection.h"
#include "base/Signal.h"

namespace vorlix {

class AccessibilitySettings;

class MotionPreferences {
 public:
  // Without a settings service motion is not reduced.
  explicit MotionPreferences(AccessibilitySettings* settings);
  MotionPreferences(const MotionPreferences&) = delete;
  MotionPreferences& operator=(const MotionPreferences&) = delete;

  // Created on first use over the installed settings, never released.
  static MotionPreferences& shared();

  bool shouldReduceMotion() const { return reduce_; }

  // Emitted before every assignment, also of an equal value.
  Signal<> willChange;

 private:
  bool reduce_ = false;
  Connection settings_observer_;
};

}  // namespace vorlix
