#pragma once

// A freedesktop notification server served on a test's bus: it answers
// Notify with ids 1, 2, ... (or the id it replaces), keeps each call,
// lists `capabilities` (counting the questions), and sends the server's
// signals on request.

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>
#include <QtDBus/QDBusConnection>
#include <map>
#include <string>
#include <vector>

namespace vorlix::ui::testing {

struct NotifyCall {
  std::string appName;
  std::string appIcon;
  int expireTimeout;
  uint replacesId;
  std::string summary;
  std::string body;
  std::vector<std::string> actions;
  // Each hint's value as text.
  std::map<std::string, std::string> hints;
};

class FakeNotificationServer final : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  explicit FakeNotificationServer(QDBusConnection bus);

  void invokeAction(uint id, const QString& action);
  void close(uint id, uint reason);

  std::vector<NotifyCall> notified;
  std::vector<uint> closed;
  std::vector<std::string> capabilities{"actions", "body"};
  int capabilityQuestions = 0;

 public Q_SLOTS:
  uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
              const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout);
  void CloseNotification(uint id);
  QStringList GetCapabilities();

 private:
  void send(const QString& name, const QList<QVariant>& arguments);

  QDBusConnection bus_;
  uint last_id_ = 0;
};

}  // namespace vorlix::ui::testing
