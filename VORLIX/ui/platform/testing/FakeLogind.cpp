/*
 * Stands in for logind's inhibitor locks with pipes: the caller gets the write end, the fake keeps
 * the read end, and a hangup there shows the lock was let go. Sleep and waking are sent as signals
 * on the same bus.
 */
#include "ui/platform/testing/FakeLogind.h"

#include <poll.h>
#include <unistd.h>

#include <QtDBus/QDBusMessage>

namespace vorlix::ui::testing {

namespace {

const QString login_path = QStringLiteral("/org/freedesktop/login1");
const QString login_service = QStringLiteral("org.freedesktop.login1");

}  // namespace

QDBusUnixFileDescriptor LogindManager::Inhibit(const QString& what, const QString&, const QString&,
                                               const QString& mode) {
  int ends[2];
  // A failed pipe answers with an invalid descriptor and records no inhibitor.
  if (::pipe(ends) != 0) return {};
  FileDescriptor given(ends[1]);
  inhibitors.push_back({what.toStdString(), mode.toStdString(), FileDescriptor(ends[0])});
  // The descriptor sent is a copy: ours goes when `given` does.
  return QDBusUnixFileDescriptor(given.get());
}

FakeLogind::FakeLogind(QDBusConnection bus) : bus_(std::move(bus)) {
  bus_.registerObject(login_path, &manager_, QDBusConnection::ExportAllSlots);
  bus_.registerService(login_service);
}

FakeLogind::~FakeLogind() {
  bus_.unregisterService(login_service);
  bus_.unregisterObject(login_path);
}

bool FakeLogind::released(std::size_t index) const {
  pollfd watched{.fd = manager_.inhibitors.at(index).watch.get(), .events = POLLIN, .revents = 0};
  // The zero timeout makes this a check of the present moment. POLLHUP comes only once every copy
  // of the write end is closed.
  return ::poll(&watched, 1, 0) == 1 && (watched.revents & POLLHUP) != 0;
}

void FakeLogind::announceSleep(bool sleeping) {
  QDBusMessage signal = QDBusMessage::createSignal(login_path, QStringLiteral("org.freedesktop.login1.Manager"),
                                                   QStringLiteral("PrepareForSleep"));
  signal << sleeping;
  bus_.send(signal);
}

}  // namespace vorlix::ui::testing

#include "moc_FakeLogind.cpp"
