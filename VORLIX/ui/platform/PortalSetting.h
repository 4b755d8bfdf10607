#pragma once

// One setting of the desktop's settings portal on a bus: its value read
// once and followed through SettingChanged. Without a portal, or when the
// portal has no such setting, nothing is reported.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtDBus/QDBusConnection>
#include <functional>

class QDBusPendingCallWatcher;
class QDBusVariant;

namespace vorlix::ui {

class PortalSetting final : public QObject {
  Q_OBJECT

 public:
  // `reported` gets the value, out of the variants it came in, on the main
  // thread, each time the portal tells it. `log` names the concern that
  // logs an unread setting.
  PortalSetting(const QDBusConnection& bus, QString group, QString key, const char* log,
                std::function<void(const QVariant&)> reported);
  ~PortalSetting() override;

 private Q_SLOTS:
  void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

 private:
  void readReplied(QDBusPendingCallWatcher* call);

  QDBusConnection bus_;
  QString group_;
  QString key_;
  const char* log_;
  std::function<void(const QVariant&)> reported_;
  // A change that came before the first read's reply is newer than it.
  bool changed_before_reply_ = false;
};

}  // namespace vorlix::ui
