#pragma once

// A freedesktop file manager served on a test's bus from a thread of its
// own, so that a caller blocking on its reply on the main thread gets one.
// It keeps the items of each ShowItems call.

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QThread>
#include <QtDBus/QDBusConnection>
#include <mutex>
#include <string>
#include <vector>

namespace vorlix::ui::testing {

class FileManagerService final : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

 public:
  std::vector<std::vector<std::string>> calls() const;

 public Q_SLOTS:
  void ShowItems(const QStringList& uris, const QString& startupId);

 private:
  mutable std::mutex mutex_;
  std::vector<std::vector<std::string>> calls_;
};

class FakeFileManager {
 public:
  // Registers the service on `bus` before it returns.
  explicit FakeFileManager(QDBusConnection bus);
  ~FakeFileManager();
  FakeFileManager(const FakeFileManager&) = delete;
  FakeFileManager& operator=(const FakeFileManager&) = delete;

  // The items of each ShowItems call, in order.
  std::vector<std::vector<std::string>> calls() const { return service_.calls(); }

 private:
  QThread thread_;
  FileManagerService service_;
  QDBusConnection bus_;
};

}  // namespace vorlix::ui::testing
