/*
 * Feeds two desktop settings from the settings portal into one DesktopAnimationSettings. Each
 * PortalSetting hands its value to a lambda, which copies the current settings, replaces its own
 * field and stores the whole again, so GNOME's flag and KDE's factor do not overwrite each other.
 * A value of the wrong type clears the field. The service is installed once both are set up, and
 * the destructor puts the previous one back.
 */
#include "ui/platform/QtAccessibilitySettings.h"

#include <QtDBus/QDBusConnection>

#include "ui/platform/PortalSetting.h"

namespace vorlix::ui {

namespace {

constexpr const char* accessibility_log = "AccessibilitySettings";

// A value of another type than the setting's reads as no setting.
std::optional<bool> flagOf(const QVariant& value) {
  // The type is tested because toBool would turn a number or a string into a flag as well.
  if (value.metaType() != QMetaType::fromType<bool>()) return std::nullopt;
  return value.toBool();
}

std::optional<double> numberOf(const QVariant& value) {
  bool number = false;
  const double factor = value.toDouble(&number);
  return number ? std::optional(factor) : std::nullopt;
}

}  // namespace

QtAccessibilitySettings::QtAccessibilitySettings() : QtAccessibilitySettings(QDBusConnection::sessionBus()) {}

QtAccessibilitySettings::QtAccessibilitySettings(const QDBusConnection& bus)
    : previous_(AccessibilitySettings::installed()) {
  gnome_ = std::make_unique<PortalSetting>(
      bus, QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), accessibility_log,
      [this](const QVariant& value) {
        DesktopAnimationSettings settings = desktopAnimations();
        settings.animationsEnabled = flagOf(value);
        setDesktopAnimations(settings);
      });
  kde_ = std::make_unique<PortalSetting>(
      bus, QStringLiteral("org.kde.kdeglobals.KDE"), QStringLiteral("AnimationDurationFactor"), accessibility_log,
      [this](const QVariant& value) {
        DesktopAnimationSettings settings = desktopAnimations();
        settings.animationDurationFactor = numberOf(value);
        setDesktopAnimations(settings);
      });
  AccessibilitySettings::install(this);
}

QtAccessibilitySettings::~QtAccessibilitySettings() { AccessibilitySettings::install(previous_); }

}  // namespace vorlix::ui
