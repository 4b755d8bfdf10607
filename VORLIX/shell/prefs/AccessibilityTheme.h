#pragma once

// Whether status colours use the high-contrast palette: the user's own
// choice, kept in the user defaults, or the desktop's increase-contrast
// setting, followed while the application runs.

#include <string_view>

#include "base/Connection.h"
#include "base/Rgba.h"
#include "base/Signal.h"

namespace vorlix {

class Defaults;
class DesktopAppearance;

class AccessibilityTheme {
 public:
  static constexpr std::string_view highContrastKey = "vorlix.accessibility.highContrast";

  // Without a desktop service the desktop's setting reads false.
  AccessibilityTheme(Defaults& defaults, DesktopAppearance* desktop);
  AccessibilityTheme(const AccessibilityTheme&) = delete;
  AccessibilityTheme& operator=(const AccessibilityTheme&) = delete;

  // Created on first use over the standard defaults and the installed
  // appearance service, never released.
  static AccessibilityTheme& shared();

  bool userPrefersHighContrast() const { return user_; }
  // Stored on every assignment, also of an equal value.
  void setUserPrefersHighContrast(bool prefers);
  bool systemPrefersHighContrast() const { return system_; }
  bool highContrast() const { return user_ || system_; }

  Rgba successColor() const;
  Rgba warningColor() const;
  Rgba dangerColor() const;

  // Emitted before every assignment, also of an equal value.
  Signal<> willChange;

 private:
  void setSystemPrefersHighContrast(bool prefers);

  Defaults& defaults_;
  bool user_ = false;
  bool system_ = false;
  Connection desktop_observer_;
};

}  // namespace vorlix
