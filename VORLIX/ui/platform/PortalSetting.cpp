/*
 * Reads one setting of the desktop portal, chosen by group and key, and follows its changes. The
 * constructor subscribes first and then sends an asynchronous Read; both routes strip the D-Bus
 * wrapping and hand the plain value to the callback. Once a change has been reported, a Read reply
 * that comes later is dropped. Without a bus connection neither step happens.
 */
#include "ui/platform/PortalSetting.h"

#include <QtDBus/QDBusError>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>
#include <QtDBus/QDBusVariant>

#include "base/Logger.h"

namespace vorlix::ui {

namespace {

const QString portal_service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portal_path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settings_interface = QStringLiteral("org.freedesktop.portal.Settings");

// Older portals wrap the value of Read in one variant more than newer ones.
QVariant unwrapped(QVariant value) {
  while (value.metaType() == QMetaType::fromType<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
  // The value keeps its own type, so the callback has to check for the type it expects.
  return value;
}

}  // namespace

// `group` and `key` are moved from here, so the body must use the members.
PortalSetting::PortalSetting(const QDBusConnection& bus, QString group, QString key, const char* log,
                             std::function<void(const QVariant&)> reported)
    : bus_(bus), group_(std::move(group)), key_(std::move(key)), log_(log), reported_(std::move(reported)) {
  if (!bus_.isConnected()) {
    Logger{log_}.info("no session bus: {} {} is not read", group_.toStdString(), key_.toStdString());
    return;
  }
  // Following first, so that no change falls between the read and the watch.
  // The slot's variant type must be known before the slot can be found.
  qRegisterMetaType<QDBusVariant>();
  // When this fails the object still sends the Read, but later changes do not reach it.
  if (!bus_.connect(portal_service, portal_path, settings_interface, QStringLiteral("SettingChanged"), this,
                    SLOT(settingChanged(QString, QString, QDBusVariant)))) {
    Logger{log_}.error("cannot follow the settings portal: {}", bus_.lastError().message().toStdString());
  }
  QDBusMessage read =
      QDBusMessage::createMethodCall(portal_service, portal_path, settings_interface, QStringLiteral("Read"));
  read << group_ << key_;
  // Asking asynchronously keeps the caller from waiting for the portal. As a child, the watcher
  // goes with this object if no reply has come by then.
  auto* const call = new QDBusPendingCallWatcher(bus_.asyncCall(read), this);
  QObject::connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
    readReplied(finished);
    // Deletion waits for the event loop because the watcher's own signal is running.
    finished->deleteLater();
  });
}

PortalSetting::~PortalSetting() {
  // Without a connection the constructor returned before subscribing, so there is nothing to undo.
  if (!bus_.isConnected()) return;
  bus_.disconnect(portal_service, portal_path, settings_interface, QStringLiteral("SettingChanged"), this,
                  SLOT(settingChanged(QString, QString, QDBusVariant)));
}

void PortalSetting::readReplied(QDBusPendingCallWatcher* call) {
  const QDBusPendingReply<QDBusVariant> reply = *call;
  // A portal that is absent or does not know the key ends up here, and the callback is not called.
  if (reply.isError()) {
    Logger{log_}.info("no {} {} from the settings portal ({})", group_.toStdString(), key_.toStdString(),
                      reply.error().message().toStdString());
    return;
  }
  // The flag is set only by a change to this same group and key, so signals for other settings do
  // not void the reply.
  if (changed_before_reply_) return;
  reported_(unwrapped(QVariant::fromValue(reply.value())));
}

void PortalSetting::settingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
  if (group != group_ || key != key_) return;
  // Set before the callback runs, so a reply handled during it is already out of date.
  changed_before_reply_ = true;
  reported_(unwrapped(QVariant::fromValue(value)));
}

}  // namespace vorlix::ui

#include "moc_PortalSetting.cpp"
