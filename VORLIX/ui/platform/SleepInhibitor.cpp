/*
 * Runs a callback before the machine sleeps while a logind delay inhibitor holds the sleep back.
 * inhibit asks for the inhibitor without blocking, inhibited keeps the descriptor that comes back,
 * and prepareForSleep runs the callback and then lets the descriptor go, or asks for a new one on
 * waking. If logind cannot be reached the object stays idle, with a log line.
 */
#include "ui/platform/SleepInhibitor.h"

#include <QtDBus/QDBusError>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>

#include "base/Logger.h"

namespace vorlix::ui {

namespace {

const Logger sleep_log{"SleepInhibitor"};

const QString login_service = QStringLiteral("org.freedesktop.login1");
const QString login_path = QStringLiteral("/org/freedesktop/login1");
const QString manager_interface = QStringLiteral("org.freedesktop.login1.Manager");

}  // namespace

SleepInhibitor::SleepInhibitor(const QDBusConnection& bus, std::function<void()> beforeSleep)
    : bus_(bus), before_sleep_(std::move(beforeSleep)) {
  if (!bus_.isConnected()) {
    sleep_log.info("no system bus: nothing is saved before sleep");
    return;
  }
  // Followed before an inhibitor is taken: one held without hearing the announcement would hold up
  // each sleep until logind's time limit.
  if (!bus_.connect(login_service, login_path, manager_interface, QStringLiteral("PrepareForSleep"), this,
                    SLOT(prepareForSleep(bool)))) {
    sleep_log.info("cannot follow logind's sleep: {}", bus_.lastError().message().toStdString());
    return;
  }
  inhibit();
}

SleepInhibitor::~SleepInhibitor() {
  if (!bus_.isConnected()) return;
  bus_.disconnect(login_service, login_path, manager_interface, QStringLiteral("PrepareForSleep"), this,
                  SLOT(prepareForSleep(bool)));
}

void SleepInhibitor::inhibit() {
  QDBusMessage request =
      QDBusMessage::createMethodCall(login_service, login_path, manager_interface, QStringLiteral("Inhibit"));
  request << QStringLiteral("sleep") << QStringLiteral("Vorlix") << QStringLiteral("Saving the open windows")
          << QStringLiteral("delay");
  auto* const call = new QDBusPendingCallWatcher(bus_.asyncCall(request), this);
  QObject::connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
    inhibited(finished);
    finished->deleteLater();
  });
}

void SleepInhibitor::inhibited(QDBusPendingCallWatcher* call) {
  const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *call;
  if (reply.isError()) {
    sleep_log.info("logind gives no sleep inhibitor: {}", reply.error().message().toStdString());
    return;
  }
  // The open descriptor is the inhibitor. If it is not kept here, it closes together with the
  // reply.
  if (!sleeping_) inhibitor_ = reply.value();
}

void SleepInhibitor::prepareForSleep(bool sleeping) {
  sleeping_ = sleeping;
  if (!sleeping) return inhibit();
  // Must do its work before it returns, as the inhibitor goes right after.
  before_sleep_();
  // Letting go tells logind it may sleep now.
  inhibitor_ = QDBusUnixFileDescriptor();
}

}  // namespace vorlix::ui

#include "moc_SleepInhibitor.cpp"
