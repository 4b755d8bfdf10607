#include "ui/platform/DBusFileManager.h"

#include <QtCore/QStringList>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusReply>

#include "base/Logger.h"

namespace vorlix::ui {
namespace {

constexpr Logger file_manager_log{"FileManager"};

const QString file_manager_service = QStringLiteral("org.freedesktop.FileManager1");
const QString file_manager_path = QStringLiteral("/org/freedesktop/FileManager1");
// A file manager started for the request needs a moment to answer; a
// longer wait would hold the interface up.
constexpr int reply_timeout_ms = 5000;

}  // namespace

DBusFileManager::DBusFileManager() : DBusFileManager(QDBusConnection::sessionBus()) {}

DBusFileManager::DBusFileManager(const QDBusConnection& bus) : bus_(bus) {}

bool DBusFileManager::offered() const {
  const QDBusConnectionInterface* const daemon = bus_.interface();
  if (daemon == nullptr) return false;
  if (daemon->isServiceRegistered(file_manager_service)) return true;
  const QDBusReply<QStringList> startable = daemon->activatableServiceNames();
  return startable.isValid() && startable.value().contains(file_manager_service);
}

bool DBusFileManager::showItems(const std::vector<std::string>& uris) {
  if (!bus_.isConnected() || !offered()) return false;
  QStringList items;
  for (const std::string& uri : uris) items.push_back(QString::fromStdString(uri));
  QDBusMessage request = QDBusMessage::createMethodCall(file_manager_service, file_manager_path, file_manager_service,
                                                        QStringLiteral("ShowItems"));
  // No startup notification id: the file manager's window takes focus as it
  // would when opened by hand.
  request.setArguments({items, QString()});
  const QDBusMessage reply = bus_.call(request, QDBus::Block, reply_timeout_ms);
  if (reply.type() == QDBusMessage::ErrorMessage) {
    file_manager_log.error("the file manager did not show {} items: {}", items.size(),
                           reply.errorMessage().toStdString());
    return false;
  }
  return true;
}

}  // namespace vorlix::ui
