#pragma once

// The desktop's settings portal as far as the colour scheme goes, served on
// a test's bus: Read answers the scheme it was made with, `change` sends
// SettingChanged.

#include <QtCore/QObject>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusVariant>
#include <cstdint>

namespace vorlix::ui::testing {

class FakeSettingsPortal final : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

 public:
  // Older portals answer Read with the value in two variants.
  FakeSettingsPortal(QDBusConnection bus, std::uint32_t scheme, bool readNestsValue);

  void change(const QString& key, std::uint32_t scheme);

 public Q_SLOTS:
  QDBusVariant Read(const QString& group, const QString& key);

 private:
  QDBusConnection bus_;
  std::uint32_t scheme_;
  bool nests_;
};

}  // namespace vorlix::ui::testing
