#pragma once

// The desktop's settings portal served on a test's bus: Read answers the
// settings it holds (made with the colour scheme) and fails for others as
// the portal does; `change` and `set` send SettingChanged.

#include <QtCore/QObject>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusContext>
#include <QtDBus/QDBusVariant>
#include <cstdint>
#include <map>
#include <utility>

namespace vorlix::ui::testing {

class FakeSettingsPortal final : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

 public:
  // Older portals answer Read with the value in two variants.
  FakeSettingsPortal(QDBusConnection bus, std::uint32_t scheme, bool readNestsValue);

  // A new value of "org.freedesktop.appearance" `key`.
  void change(const QString& key, std::uint32_t scheme);
  // Holds `value` as the setting and announces it.
  void set(const QString& group, const QString& key, const QVariant& value);

 public Q_SLOTS:
  QDBusVariant Read(const QString& group, const QString& key);

 private:
  QDBusConnection bus_;
  std::map<std::pair<QString, QString>, QVariant> settings_;
  bool nests_;
};

}  // namespace vorlix::ui::testing
