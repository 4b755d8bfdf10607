#pragma once

// logind's manager on a test's bus, as far as sleep goes: it hands out
// inhibitors, tells whether each was let go, and announces sleep and
// waking.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusUnixFileDescriptor>
#include <string>
#include <vector>

#include "base/FileDescriptor.h"

namespace vorlix::ui::testing {

class LogindManager final : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

 public:
  struct Inhibitor {
    std::string what;
    std::string mode;
    // Our end of the pipe whose other end the caller holds.
    FileDescriptor watch;
  };

  std::vector<Inhibitor> inhibitors;

 public Q_SLOTS:
  QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why, const QString& mode);
};

class FakeLogind {
 public:
  // Registers the service on `bus` before it returns.
  explicit FakeLogind(QDBusConnection bus);
  ~FakeLogind();
  FakeLogind(const FakeLogind&) = delete;
  FakeLogind& operator=(const FakeLogind&) = delete;

  const std::vector<LogindManager::Inhibitor>& inhibitors() const { return manager_.inhibitors; }
  // Whether every holder of the inhibitor at `index` let it go.
  bool released(std::size_t index) const;
  // PrepareForSleep: true before the sleep, false after waking.
  void announceSleep(bool sleeping);

 private:
  LogindManager manager_;
  QDBusConnection bus_;
};

}  // namespace vorlix::ui::testing
