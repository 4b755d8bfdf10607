/*
 * Records what clients ask of the notification service in public members that tests read directly,
 * and lets tests play the user by sending the signals for an action or a closing. Both signals go
 * through one helper that fills in the path and interface.
 */
#include "ui/platform/testing/FakeNotificationServer.h"

#include <QtDBus/QDBusMessage>

namespace vorlix::ui::testing {

FakeNotificationServer::FakeNotificationServer(QDBusConnection bus) : bus_(std::move(bus)) {
  bus_.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this, QDBusConnection::ExportAllSlots);
  bus_.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

uint FakeNotificationServer::Notify(const QString& appName, uint replacesId, const QString& appIcon,
                                    const QString& summary, const QString& body, const QStringList& actions,
                                    const QVariantMap& hints, int expireTimeout) {
  NotifyCall call{appName.toStdString(), appIcon.toStdString(), expireTimeout, replacesId, summary.toStdString(),
                  body.toStdString(), {}, {}};
  for (const QString& action : actions) call.actions.push_back(action.toStdString());
  for (auto hint = hints.begin(); hint != hints.end(); ++hint) {
    // Hints are flattened with toString, so a value QVariant cannot turn into text, such as a
    // structure, is kept as an empty string.
    call.hints[hint.key().toStdString()] = hint.value().toString().toStdString();
  }
  notified.push_back(std::move(call));
  // Replacing leaves the counter alone: after ids 1 and 2, a call replacing 1 answers 1, and the
  // next new one gets 3.
  return replacesId != 0 ? replacesId : ++last_id_;
}

void FakeNotificationServer::CloseNotification(uint id) { closed.push_back(id); }

QStringList FakeNotificationServer::GetCapabilities() {
  ++capabilityQuestions;
  QStringList list;
  for (const std::string& capability : capabilities) list << QString::fromStdString(capability);
  return list;
}

void FakeNotificationServer::invokeAction(uint id, const QString& action) {
  // The id stays a `uint` inside its QVariant, which D-Bus sends as an unsigned 32-bit number.
  send(QStringLiteral("ActionInvoked"), {id, action});
}

void FakeNotificationServer::close(uint id, uint reason) { send(QStringLiteral("NotificationClosed"), {id, reason}); }

void FakeNotificationServer::send(const QString& name, const QList<QVariant>& arguments) {
  QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                   QStringLiteral("org.freedesktop.Notifications"), name);
  signal.setArguments(arguments);
  bus_.send(signal);
}

}  // namespace vorlix::ui::testing
