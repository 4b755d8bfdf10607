/*
 * Records the URIs of each ShowItems call on the service's own thread, while tests read copies
 * under the same mutex.
 */
#include "ui/platform/testing/FakeFileManager.h"

namespace vorlix::ui::testing {

std::vector<std::vector<std::string>> FileManagerService::calls() const {
  const std::scoped_lock lock(mutex_);
  return calls_;
}

void FileManagerService::ShowItems(const QStringList& uris, const QString&) {
  const std::scoped_lock lock(mutex_);
  std::vector<std::string>& call = calls_.emplace_back();
  for (const QString& uri : uris) call.push_back(uri.toStdString());
}

FakeFileManager::FakeFileManager(QDBusConnection bus) : bus_(std::move(bus)) {
  thread_.start();
  // Qt runs an object's D-Bus calls on the thread it lives on, so the move comes before the
  // registration.
  service_.moveToThread(&thread_);
  bus_.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &service_, QDBusConnection::ExportAllSlots);
  bus_.registerService(QStringLiteral("org.freedesktop.FileManager1"));
}

FakeFileManager::~FakeFileManager() {
  // The name and object go first, then the thread is stopped.
  bus_.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
  bus_.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
  thread_.quit();
  thread_.wait();
}

}  // namespace vorlix::ui::testing
