#pragma once

// The desktop-notification service of the GUI: the freedesktop
// notification server on the session bus. A request is shown with
// `Notify`, a second one with the same identifier replaces it; removal
// closes it; the server's `ActionInvoked` and a `NotificationClosed` by the
// user (reason 2) come back as responses. Without a server `Notify` fails
// and the completion gets the bus's error. While it lives it is the
// installed service (the one before it comes back when it goes). Made on
// the main thread once the QApplication exists.

#include <QtCore/QObject>
#include <QtDBus/QDBusConnection>
#include <map>
#include <string>
#include <vector>

#include "platform/UserNotifications.h"

namespace vorlix::ui {

class QtUserNotifications final : public QObject, public UserNotifications {
  Q_OBJECT

 public:
  QtUserNotifications();
  // The server on `bus` instead of the session bus's.
  explicit QtUserNotifications(const QDBusConnection& bus);
  ~QtUserNotifications() override;

  void add(NotificationRequest request, Completion completion) override;
  void removeDelivered(const std::vector<std::string>& identifiers) override;

 private Q_SLOTS:
  void actionInvoked(uint id, const QString& action);
  void notificationClosed(uint id, uint reason);

 private:
  UserNotifications* previous_;
  QDBusConnection bus_;
  // The server's id of each shown request, and the request of each id.
  std::map<std::string, uint> server_ids_;
  std::map<uint, NotificationRequest> shown_;
};

}  // namespace vorlix::ui
