#pragma once

// The accessibility settings of the GUI: the desktop's animation settings
// from the settings portal on the session bus, followed as they change.
// While it lives it is the installed service (the one before it comes back
// when it goes). Made on the main thread once the QApplication exists.

#include <memory>

#include "platform/AccessibilitySettings.h"

class QDBusConnection;

namespace vorlix::ui {

class PortalSetting;

class QtAccessibilitySettings final : public AccessibilitySettings {
 public:
  QtAccessibilitySettings();
  // The portal on `bus` instead of the session bus's.
  explicit QtAccessibilitySettings(const QDBusConnection& bus);
  ~QtAccessibilitySettings() override;

 private:
  AccessibilitySettings* previous_;
  std::unique_ptr<PortalSetting> gnome_;
  std::unique_ptr<PortalSetting> kde_;
};

}  // namespace vorlix::ui
