#include "ui/platform/QtUserNotifications.h"

#include <QtDBus/QDBusError>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>
#include <utility>

namespace vorlix::ui {
namespace {

const QString server_service = QStringLiteral("org.freedesktop.Notifications");
const QString server_path = QStringLiteral("/org/freedesktop/Notifications");
const QString server_interface = QStringLiteral("org.freedesktop.Notifications");

// The NotificationClosed reason of a notification the user dismissed.
constexpr uint dismissed_by_user = 2;
// The server's own expiry.
constexpr int server_default_timeout = -1;

QString qText(const std::string& text) { return QString::fromStdString(text); }

QStringList actionList(const std::vector<NotificationAction>& actions) {
  QStringList list;
  for (const NotificationAction& action : actions) list << qText(action.identifier) << qText(action.label);
  return list;
}

QVariantMap hintsOf(const NotificationContent& content) {
  QVariantMap hints;
  if (!content.category.empty()) hints.insert(QStringLiteral("category"), qText(content.category));
  if (content.defaultSound) hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
  return hints;
}

}  // namespace

QtUserNotifications::QtUserNotifications() : QtUserNotifications(QDBusConnection::sessionBus()) {}

QtUserNotifications::QtUserNotifications(const QDBusConnection& bus)
    : previous_(UserNotifications::installed()), bus_(bus) {
  bus_.connect(server_service, server_path, server_interface, QStringLiteral("ActionInvoked"), this,
               SLOT(actionInvoked(uint, QString)));
  bus_.connect(server_service, server_path, server_interface, QStringLiteral("NotificationClosed"), this,
               SLOT(notificationClosed(uint, uint)));
  UserNotifications::install(this);
}

QtUserNotifications::~QtUserNotifications() {
  UserNotifications::install(previous_);
  bus_.disconnect(server_service, server_path, server_interface, QStringLiteral("ActionInvoked"), this,
                  SLOT(actionInvoked(uint, QString)));
  bus_.disconnect(server_service, server_path, server_interface, QStringLiteral("NotificationClosed"), this,
                  SLOT(notificationClosed(uint, uint)));
}

void QtUserNotifications::add(NotificationRequest request, Completion completion) {
  const auto known = server_ids_.find(request.identifier);
  const uint replaces = known != server_ids_.end() ? known->second : 0;
  QDBusMessage notify =
      QDBusMessage::createMethodCall(server_service, server_path, server_interface, QStringLiteral("Notify"));
  notify << QStringLiteral("VORLIX") << replaces << QString() << qText(request.content.title)
         << qText(request.content.body) << actionList(request.content.actions) << hintsOf(request.content)
         << server_default_timeout;
  auto* const call = new QDBusPendingCallWatcher(bus_.asyncCall(notify), this);
  QObject::connect(call, &QDBusPendingCallWatcher::finished, this,
                   [this, request = std::move(request), completion = std::move(completion)](
                       QDBusPendingCallWatcher* finished) mutable {
                     finished->deleteLater();
                     const QDBusPendingReply<uint> reply = *finished;
                     if (reply.isError()) {
                       const QDBusError error = reply.error();
                       return completion((error.name() + QStringLiteral(": ") + error.message()).toStdString());
                     }
                     const uint id = reply.value();
                     server_ids_[request.identifier] = id;
                     shown_.insert_or_assign(id, std::move(request));
                     completion(std::nullopt);
                   });
}

void QtUserNotifications::removeDelivered(const std::vector<std::string>& identifiers) {
  for (const std::string& identifier : identifiers) {
    const auto known = server_ids_.find(identifier);
    if (known == server_ids_.end()) continue;
    QDBusMessage close = QDBusMessage::createMethodCall(server_service, server_path, server_interface,
                                                        QStringLiteral("CloseNotification"));
    close << known->second;
    bus_.asyncCall(close);
    shown_.erase(known->second);
    server_ids_.erase(known);
  }
}

void QtUserNotifications::actionInvoked(uint id, const QString& action) {
  const auto shown = shown_.find(id);
  if (shown == shown_.end()) return;
  // A copy: a slot may take the notification down.
  const NotificationRequest request = shown->second;
  responses.emit(NotificationResponse{action.toStdString(), request});
}

void QtUserNotifications::notificationClosed(uint id, uint reason) {
  const auto shown = shown_.find(id);
  if (shown == shown_.end()) return;
  NotificationRequest request = std::move(shown->second);
  shown_.erase(shown);
  server_ids_.erase(request.identifier);
  if (reason == dismissed_by_user) {
    responses.emit(NotificationResponse{std::string(dismissNotificationAction), std::move(request)});
  }
}

}  // namespace vorlix::ui
