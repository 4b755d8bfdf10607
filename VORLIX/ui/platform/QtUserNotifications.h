#pragma once

// The desktop-notification service of the GUI: the freedesktop
// notification server on the session bus. A request is shown with
// `Notify` in the shape the server's capabilities (read once per server)
// allow, a second one with the same identifier replaces it; removal closes
// it; the server's `ActionInvoked` and a `NotificationClosed` by the user
// (reason 2, for a category that answers dismissals) come back as
// responses. Without a server a request is dropped, said in the log, and
// its completion gets the reason. While it lives it is the installed
// service (the one before it comes back when it goes). Made on the main
// thread once the QApplication exists.

#include <QtCore/QObject>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusPendingCall>
#include <QtDBus/QDBusServiceWatcher>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/DeliveredNotifications.h"
#include "platform/UserNotifications.h"

namespace vorlix::ui {

class QtUserNotifications final : public QObject, public UserNotifications {
  Q_OBJECT

 public:
  QtUserNotifications();
  // The server on `bus` instead of the session bus's.
  explicit QtUserNotifications(const QDBusConnection& bus);
  ~QtUserNotifications() override;

  void add(NotificationRequest request, Completion completion = {}) override;
  void removeDelivered(const std::vector<std::string>& identifiers) override;
  // Waits a moment for the server to take them, as this runs at quit.
  void removeAllDelivered() override;
  void setCategories(std::vector<NotificationCategory> categories) override;
  NotificationSettings settings() const override;
  // What the server shows of the application's, oldest first.
  std::vector<NotificationRequest> delivered() const { return delivered_.requests(); }

 private Q_SLOTS:
  void actionInvoked(uint id, const QString& action);
  void notificationClosed(uint id, uint reason);

 private:
  void serverOwnerChanged(const QString& owner);
  void notify(NotificationRequest request, Completion completion);
  bool serverCan(std::string_view capability) const;
  QDBusPendingCall closeOnServer(uint id, int timeoutMs = -1);

  UserNotifications* previous_;
  QDBusConnection bus_;
  QDBusServiceWatcher watcher_;
  QString owner_;
  // The server's, once it told them; requests wait for them meanwhile.
  std::optional<std::vector<std::string>> capabilities_;
  std::vector<std::pair<NotificationRequest, Completion>> waiting_;
  bool said_unavailable_ = false;
  std::map<std::string, NotificationCategory, std::less<>> categories_;
  DeliveredNotifications delivered_;
};

}  // namespace vorlix::ui
