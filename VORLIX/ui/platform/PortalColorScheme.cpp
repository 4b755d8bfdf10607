/*
 * Passes the desktop's colour scheme number to a callback. The constructor subscribes to changes
 * and then sends an asynchronous Read, so values arrive later, through the event loop. Replies and
 * change signals share one conversion to a number, and a change that arrives first makes the Read
 * reply void. A missing bus or a failed Read is logged and reports nothing.
 */
#include "ui/platform/PortalColorScheme.h"

#include <QtDBus/QDBusError>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>
#include <QtDBus/QDBusVariant>

#include "base/Logger.h"

namespace vorlix::ui {

namespace {

const Logger portal_log{"DesktopAppearance"};

const QString portal_service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portal_path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settings_interface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearance_group = QStringLiteral("org.freedesktop.appearance");
const QString color_scheme_key = QStringLiteral("color-scheme");

// Older portals wrap the value of Read in one variant more than newer ones.
QVariant unwrapped(QVariant value) {
  while (value.metaType() == QMetaType::fromType<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
  // The loop removes however many layers there are: a QDBusVariant around another around 1 gives
  // 1, as does a single one.
  return value;
}

// A value that is no number states no preference.
std::uint32_t schemeNumber(const QVariant& value) {
  // Text such as "dark" leaves `number` false and so gives 0.
  bool number = false;
  const std::uint32_t scheme = unwrapped(value).toUInt(&number);
  return number ? scheme : 0;
}

}  // namespace

PortalColorScheme::PortalColorScheme(const QDBusConnection& bus, std::function<void(std::uint32_t)> reported)
    : bus_(bus), reported_(std::move(reported)) {
  if (!bus_.isConnected()) {
    portal_log.info("no session bus: the palette decides the appearance");
    return;
  }
  // Following first, so that no change falls between the read and the watch.
  // The slot's variant type must be known before the slot can be found.
  qRegisterMetaType<QDBusVariant>();
  // A failed subscription does not end the constructor: the Read below can still bring the current
  // value.
  if (!bus_.connect(portal_service, portal_path, settings_interface, QStringLiteral("SettingChanged"), this,
                    SLOT(settingChanged(QString, QString, QDBusVariant)))) {
    portal_log.error("cannot follow the settings portal: {}", bus_.lastError().message().toStdString());
  }
  QDBusMessage read =
      QDBusMessage::createMethodCall(portal_service, portal_path, settings_interface, QStringLiteral("Read"));
  read << appearance_group << color_scheme_key;
  // The watcher is a child of this object, and the connection below has it as context, so a reply
  // after destruction calls nothing.
  auto* const call = new QDBusPendingCallWatcher(bus_.asyncCall(read), this);
  QObject::connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
    readReplied(finished);
    // The watcher is still emitting `finished` here, so it must not be deleted at once.
    finished->deleteLater();
  });
}

PortalColorScheme::~PortalColorScheme() {
  if (!bus_.isConnected()) return;
  // The arguments repeat those of connect(), by which Qt finds the subscription to drop.
  bus_.disconnect(portal_service, portal_path, settings_interface, QStringLiteral("SettingChanged"), this,
                  SLOT(settingChanged(QString, QString, QDBusVariant)));
}

void PortalColorScheme::readReplied(QDBusPendingCallWatcher* call) {
  const QDBusPendingReply<QDBusVariant> reply = *call;
  if (reply.isError()) {
    portal_log.info("no colour scheme from the settings portal ({}): the palette decides the appearance",
                    reply.error().message().toStdString());
    return;
  }
  // If the Read is answered with 2 but a change to 1 is delivered first, reporting the reply would
  // bring back the old 2.
  if (changed_before_reply_) return;
  reported_(schemeNumber(QVariant::fromValue(reply.value())));
}

void PortalColorScheme::settingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
  // The portal sends this signal for its other settings too.
  if (group != appearance_group || key != color_scheme_key) return;
  changed_before_reply_ = true;
  reported_(schemeNumber(QVariant::fromValue(value)));
}

}  // namespace vorlix::ui

#include "moc_PortalColorScheme.cpp"
