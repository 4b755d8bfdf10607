#pragma once

// The desktop's colour scheme as its settings portal reports it on a bus:
// "color-scheme" of "org.freedesktop.appearance", read once and followed
// through SettingChanged. Without a portal nothing is reported.

#include <QtCore/QObject>
#include <QtDBus/QDBusConnection>
#include <cstdint>
#include <functional>

class QDBusPendingCallWatcher;
class QDBusVariant;

namespace vorlix::ui {

class PortalColorScheme final : public QObject {
  Q_OBJECT

 public:
  // `reported` gets the portal's number (1 dark, 2 light, 0 no preference)
  // on the main thread, each time the portal tells it.
  PortalColorScheme(const QDBusConnection& bus, std::function<void(std::uint32_t)> reported);
  ~PortalColorScheme() override;

 private Q_SLOTS:
  void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

 private:
  void readReplied(QDBusPendingCallWatcher* call);

  QDBusConnection bus_;
  std::function<void(std::uint32_t)> reported_;
  // A change that came before the first read's reply is newer than it.
  bool changed_before_reply_ = false;
};

}  // namespace vorlix::ui
