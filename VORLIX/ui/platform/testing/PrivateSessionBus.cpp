#include "ui/platform/testing/PrivateSessionBus.h"

namespace vorlix::ui::testing {

PrivateSessionBus::PrivateSessionBus() {
  // The session bus's own policy: without its rule to receive, the daemon
  // answers nobody.
  const std::filesystem::path configuration = folder_.path() / "bus.conf";
  vorlix::testing::writeFile(configuration, "<busconfig><type>session</type><listen>unix:path=" +
                                                (folder_.path() / "bus").string() +
                                                "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                                                "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                                "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>");
  daemon_.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                 QStringLiteral("--config-file=") + QString::fromStdString(configuration.string())});
  // The address is printed once the bus listens.
  while (!daemon_.canReadLine() && daemon_.waitForReadyRead(5000)) {
  }
  address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

PrivateSessionBus::~PrivateSessionBus() {
  for (const QString& name : names_) QDBusConnection::disconnectFromBus(name);
  daemon_.kill();
  daemon_.waitForFinished();
}

QDBusConnection PrivateSessionBus::connect(const QString& name) {
  names_.push_back(name);
  return QDBusConnection::connectToBus(address_, name);
}

}  // namespace vorlix::ui::testing
