#pragma once

// The one poster of the application's own desktop notifications (a job
// or a long command finished, an agent's notice, a rule that matched, the
// recovery notice): each is tagged with its pane and project and grouped
// by project, held back during the user's quiet hours and released when
// they end (those held over an hour dropped), and the user's click on one
// focuses its pane or opens a window. The delegate makes it and installs
// it as the shared one. Main thread.

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/MainQueue.h"
#include "base/Published.h"
#include "base/UUID.h"
#include "platform/UserNotifications.h"
#include "shell/notifications/QuietHours.h"
#include "terminal/NotificationPoster.h"

namespace vorlix {

class Defaults;

namespace NotificationCenterKeys {
inline constexpr std::string_view surfaceId = "vorlix.surfaceId";
inline constexpr std::string_view projectId = "vorlix.projectId";
inline constexpr std::string_view projectName = "vorlix.projectName";
inline constexpr std::string_view openCommand = "vorlix.openCommand";
inline constexpr std::string_view openCwd = "vorlix.openCwd";
inline constexpr std::string_view kind = "vorlix.kind";

inline constexpr std::string_view jobFinished = "VORLIX.jobFinished";
inline constexpr std::string_view longCommandFinished = "VORLIX.longCommandFinished";
inline constexpr std::string_view agent = "VORLIX.agent";
inline constexpr std::string_view generic = "VORLIX.generic";
inline constexpr std::string_view showTabAction = "VORLIX.showTab";
inline constexpr std::string_view openInNewWindowAction = "VORLIX.openInNewWindow";
}  // namespace NotificationCenterKeys

struct QueuedNotification {
  static constexpr std::chrono::seconds defaultStaleAfter{3600};

  NotificationContent content;
  std::chrono::system_clock::time_point queuedAt;
  std::chrono::seconds staleAfter = defaultStaleAfter;
};

struct ResolvedProject {
  std::optional<UUID> id;
  std::optional<std::string> name;

  // "vorlix.project." and the id ("none" without one) for a named
  // project, else "vorlix.project.none".
  std::string threadIdentifier() const;
  // Puts the id and the name, those known, into a notification's content.
  void tag(NotificationContent& content) const;
};

class VORLIXNotificationCenter final : public NotificationPoster {
 public:
  // How many held notifications are kept: past that the oldest goes.
  static constexpr std::size_t queueCapacity = 1000;
  static constexpr std::chrono::seconds watchInterval{60};

  // Reads the stored quiet hours and starts watching them when enabled.
  VORLIXNotificationCenter(Defaults& defaults, MainQueue& queue, Calendar calendar = currentCalendar());
  ~VORLIXNotificationCenter() override;
  VORLIXNotificationCenter(const VORLIXNotificationCenter&) = delete;
  VORLIXNotificationCenter& operator=(const VORLIXNotificationCenter&) = delete;

  // The installed center, or null.
  static VORLIXNotificationCenter* shared();
  // None removes it. The caller keeps it alive while installed. It is
  // the panes' notification poster too.
  static void install(VORLIXNotificationCenter* center);

  void post(NotificationPost notification) override;

  const Published<QuietHours>& quietHours() const { return quiet_hours_; }
  // Stores the value and watches it anew; a change from on to off
  // releases the held notifications at once.
  void setQuietHours(QuietHours hours);
  // Notifications held since launch, those dropped later included.
  const Published<std::int64_t>& mutedSinceLaunch() const { return muted_since_launch_; }
  const std::deque<QueuedNotification>& queue() const { return queue_; }
  bool permissionRequested = false;
  bool lastInQuietHours() const { return last_in_quiet_hours_; }

  // The four categories with their two buttons; the approval prompter's
  // follow in the delegate's list.
  static std::vector<NotificationCategory> notificationCategories();

  // True when the response belongs to one of this center's notifications.
  bool handleResponse(const NotificationResponse& response);

  // The given project when the project directory knows it, else the first
  // project whose folder is the surface's working directory, else the
  // current project.
  ResolvedProject resolveProject(std::optional<UUID> projectId, std::optional<UUID> surfaceId) const;
  // Sent at once under a new identifier; while the application is active
  // nothing is sent, as nothing of this center's would show there.
  void deliverNow(NotificationContent content);
  void quietHoursTick();
  void flushQueue();
  void showTab(const UserInfo& userInfo);
  void openInNewWindow(const UserInfo& userInfo);

 private:
  void saveQuietHours();
  void rearmQuietHoursTimer();
  std::chrono::system_clock::time_point now() const { return queue_clock_.wallNow(); }

  Defaults& defaults_;
  MainQueue& queue_clock_;
  Calendar calendar_;
  Published<QuietHours> quiet_hours_;
  Published<std::int64_t> muted_since_launch_{0};
  std::deque<QueuedNotification> queue_;
  TimerId quiet_hours_watch_timer_;
  bool last_in_quiet_hours_ = false;
};

}  // namespace vorlix
