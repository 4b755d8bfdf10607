#pragma once

// A session bus of one test's own: a dbus-daemon with no services to start,
// ended with its connections when the bus goes.

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtDBus/QDBusConnection>
#include <vector>

#include "base/testing/TemporaryFolder.h"

namespace vorlix::ui::testing {

class PrivateSessionBus {
 public:
  PrivateSessionBus();
  ~PrivateSessionBus();
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

  // False when the daemon did not start.
  bool running() const { return !address_.isEmpty(); }

  // A new connection to the bus under a name of its own.
  QDBusConnection connect(const QString& name);

 private:
  vorlix::testing::TemporaryFolder folder_;
  QProcess daemon_;
  QString address_;
  std::vector<QString> names_;
};

}  // namespace vorlix::ui::testing
