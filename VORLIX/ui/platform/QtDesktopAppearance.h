#pragma once

// The appearance service of the GUI: the desktop's colour scheme from the
// settings portal on the session bus, else the application palette's window
// colour, followed as either changes. While it lives it is the installed
// service (the one before it comes back when it goes). Made on the main
// thread once the QApplication exists.

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/DesktopAppearance.h"

class QDBusConnection;
class QObject;

namespace vorlix::ui {

class PortalSetting;

class QtDesktopAppearance final : public DesktopAppearance {
 public:
  QtDesktopAppearance();
  // The portal on `bus` instead of the session bus's.
  explicit QtDesktopAppearance(const QDBusConnection& bus);
  ~QtDesktopAppearance() override;

 private:
  void readPalette();
  void readContrast();

  DesktopAppearance* previous_;
  std::unique_ptr<QObject> palette_watch_;
  std::unique_ptr<PortalSetting> portal_;
  std::unique_ptr<PortalSetting> portal_contrast_;
  std::unique_ptr<PortalSetting> gnome_contrast_;
  std::optional<std::uint32_t> portal_contrast_value_;
  std::optional<bool> gnome_contrast_value_;
};

}  // namespace vorlix::ui
