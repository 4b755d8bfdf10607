#pragma once

// A session bus of one test's own: a dbus-daemon with no services to start,
// ended with its connections when the bus goes. The daemon is spawned as the
// application spawns its children: Qt's process class forks through a clone
// call of its own, which the thread checker's runtime cannot follow.

#include <QtCore/QString>
#include <QtDBus/QDBusConnection>
#include <memory>
#include <vector>

#include "base/testing/TemporaryFolder.h"

namespace vorlix {
class ChildProcess;
}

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
  std::shared_ptr<ChildProcess> daemon_;
  QString address_;
  std::vector<QString> names_;
};

}  // namespace vorlix::ui::testing
