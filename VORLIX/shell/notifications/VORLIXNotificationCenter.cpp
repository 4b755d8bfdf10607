/*
 * Turns a post into notification content tagged with its project, then sends it to the desktop
 * service or holds it in a deque. While quiet hours are enabled a repeating timer compares each
 * tick with the one before, and the step from inside to outside flushes the deque. Responses come
 * back through handleResponse, which reads the ids that post wrote into the user info and brings a
 * window forward or opens a new one.
 */
#include "shell/notifications/VORLIXNotificationCenter.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "base/Defaults.h"
#include "base/MainThread.h"
#include "bridge/FocusHandOver.h"
#include "bridge/SurfaceConfiguration.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/UserNotificationResponses.h"
#include "shell/AppDelegate.h"
#include "terminal/windows/ProjectDirectory.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

namespace Keys = NotificationCenterKeys;

// A static inside the function is ready at the first call, whatever the order in which other
// files' statics are built. The reference lets install overwrite it.
VORLIXNotificationCenter*& installedCenter() {
  static VORLIXNotificationCenter* center = nullptr;
  return center;
}

// Paths compared as the user sees them: "/a/b/" and "/a/./b" are "/a/b".
std::string standardisedPath(std::string_view path) {
  // Works on the text alone: symbolic links stay unresolved and the folder need not exist.
  // Normalising keeps the last slash of "/a/b/", which the loop takes off; the size check spares
  // the root "/".
  std::string normal = std::filesystem::path(path).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

// White space alone gives an empty view. For "  /work/app \n" the first hit is at 2 and the last
// at 10, so 9 characters are kept: "/work/app".
std::string_view trimmed(std::string_view text) {
  constexpr std::string_view space = " \t\n\r\f\v";
  const std::size_t first = text.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Empty both for a missing key and for text that is no UUID, so callers treat a malformed id as no
// id.
std::optional<UUID> uuidIn(const UserInfo& userInfo, std::string_view key) {
  const std::optional<std::string> text = userInfo.get<std::string>(key);
  return text ? UUID::fromString(*text) : std::nullopt;
}

// Without a delegate the application counts as inactive, and deliverNow then sends.
bool applicationIsActive() {
  const AppDelegate* const delegate = AppDelegate::shared();
  return delegate != nullptr && delegate->windows().applicationIsActive();
}

void activateApplicationIfNeeded(AppDelegate& delegate) {
  if (!delegate.windows().applicationIsActive()) delegate.windows().activateApplication();
}

// How long a window brought forward gets before its pane takes the focus.
constexpr double focus_delay_seconds = 0.05;

}  // namespace

std::string ResolvedProject::threadIdentifier() const {
  return std::string("vorlix.project.") + (name && id ? id->string() : "none");
}

void ResolvedProject::tag(NotificationContent& content) const {
  content.threadIdentifier = threadIdentifier();
  if (name) content.summaryArgument = *name;
  if (id) content.userInfo.set(std::string(Keys::projectId), id->string());
  if (name) content.userInfo.set(std::string(Keys::projectName), *name);
}

// The timer is started in the body, once every member has its first value:
// quiet_hours_watch_timer_ is declared after quiet_hours_ and would be reset if it were set any
// earlier.
VORLIXNotificationCenter::VORLIXNotificationCenter(Defaults& defaults, MainQueue& queue, Calendar calendar)
    : defaults_(defaults),
      queue_clock_(queue),
      calendar_(std::move(calendar)),
      quiet_hours_(QuietHours::stored(defaults.dataValue(QuietHours::defaultsKey))) {
  rearmQuietHoursTimer();
}

// The timer's callback holds a bare this, so it has to be cancelled here. Only the installed
// center uninstalls itself; destroying another leaves the shared one in place.
VORLIXNotificationCenter::~VORLIXNotificationCenter() {
  if (quiet_hours_watch_timer_) queue_clock_.cancel(quiet_hours_watch_timer_);
  if (installedCenter() == this) install(nullptr);
}

VORLIXNotificationCenter* VORLIXNotificationCenter::shared() { return installedCenter(); }
void VORLIXNotificationCenter::install(VORLIXNotificationCenter* center) {
  installedCenter() = center;
  NotificationPoster::install(center);
}

std::vector<NotificationCategory> VORLIXNotificationCenter::notificationCategories() {
  const std::vector<NotificationAction> actions{{std::string(Keys::showTabAction), "Show", true},
                                                {std::string(Keys::openInNewWindowAction), "Open in new window", true}};
  std::vector<NotificationCategory> categories;
  for (const std::string_view identifier : {Keys::jobFinished, Keys::longCommandFinished, Keys::agent, Keys::generic}) {
    categories.push_back({std::string(identifier), actions, true});
  }
  return categories;
}

void VORLIXNotificationCenter::post(NotificationPost notification) {
  assertMainThread("VORLIXNotificationCenter::post");
  // The desktop asks no permission: the question is only remembered.
  permissionRequested = true;
  // Resolved at posting and not at delivery, so a held notification keeps the project that was
  // current when it was posted.
  const ResolvedProject project = resolveProject(notification.projectId, notification.surfaceId);
  NotificationContent content;
  content.title = std::move(notification.title);
  content.subtitle = notification.subtitle.value_or("");
  content.body = std::move(notification.body);
  content.category = std::move(notification.category);
  content.defaultSound = notification.playSound;
  if (notification.surfaceId) content.userInfo.set(std::string(Keys::surfaceId), notification.surfaceId->string());
  project.tag(content);
  // The order decides who wins: extras may replace the ids and the project set above, while kind
  // is written last so that no extra can replace it.
  for (auto& [key, value] : notification.extraUserInfo) content.userInfo.set(key, std::move(value));
  content.userInfo.set(std::string(Keys::kind), std::move(notification.kind));

  if (notification.bypassQuietHours) return deliverNow(std::move(content));
  if (!quiet_hours_.get().contains(now(), calendar_)) return deliverNow(std::move(content));
  // Counted whether or not the entry survives: 1001 held posts leave 1000 in the queue and a count
  // of 1001.
  muted_since_launch_.set(muted_since_launch_.get() + 1);
  // The oldest is the first to go stale.
  if (queue_.size() == queueCapacity) queue_.pop_front();
  queue_.push_back({std::move(content), now()});
}

// An id the directory does not know does not end the search; it goes on to the surface and then to
// the current project. Without a directory the result is empty even when an id was given.
ResolvedProject VORLIXNotificationCenter::resolveProject(std::optional<UUID> projectId,
                                                         std::optional<UUID> surfaceId) const {
  const ProjectDirectory* const directory = ProjectDirectory::installed();
  if (directory == nullptr) return {};
  if (projectId) {
    if (const std::optional<TerminalProject> found = directory->project(*projectId)) return {found->id, found->name};
  }
  const AppDelegate* const delegate = AppDelegate::shared();
  const std::shared_ptr<SurfaceViewModel> surface =
      surfaceId && delegate != nullptr ? delegate->findSurface(*surfaceId) : nullptr;
  if (const std::optional<std::string> pwd = surface ? surface->pwd.get() : std::nullopt) {
    const std::string directoryPath = standardisedPath(*pwd);
    // The first match in the directory's order wins. Paths must be equal, so a pane in
    // "/work/app/src" does not match a project at "/work/app".
    for (const TerminalProject& project : directory->projects()) {
      const std::string_view folder = trimmed(project.folderPath.value_or(""));
      if (!folder.empty() && standardisedPath(folder) == directoryPath) return {project.id, project.name};
    }
  }
  if (const std::optional<TerminalProject> current = directory->currentProject()) return {current->id, current->name};
  return {};
}

// What is refused here is dropped, not queued again. Flushed entries pass through here too, so
// whether the application is active is judged at their release and not at their posting.
void VORLIXNotificationCenter::deliverNow(NotificationContent content) {
  UserNotifications* const service = UserNotifications::installed();
  if (service == nullptr) return;
  // The desktop shows whatever it is sent, where a banner would not show.
  if (applicationIsActive() && !shouldPresentNotification(content.userInfo, AppDelegate::shared())) return;
  service->add({"VORLIX." + UUID().string(), std::move(content)});
}

void VORLIXNotificationCenter::setQuietHours(QuietHours hours) {
  // Set first, as both calls below read the member instead of taking the value.
  quiet_hours_.set(hours);
  saveQuietHours();
  rearmQuietHoursTimer();
}

void VORLIXNotificationCenter::saveQuietHours() {
  const std::string json = quiet_hours_.get().json();
  defaults_.set(std::string(QuietHours::defaultsKey), DefaultsValue::Data(json.begin(), json.end()));
}

void VORLIXNotificationCenter::rearmQuietHoursTimer() {
  if (quiet_hours_.get().enabled) {
    // A running timer is kept along with its rhythm, so changed hours take effect on held
    // notifications at its next tick.
    if (quiet_hours_watch_timer_) return;
    // The timer goes with the center.
    quiet_hours_watch_timer_ = queue_clock_.startTimer(watchInterval, true, [this] { quietHoursTick(); });
    return;
  }
  const bool hadTimer = static_cast<bool>(quiet_hours_watch_timer_);
  // The exchange clears the member as it cancels; a stale id left there would stop the next
  // enabling from starting a timer.
  if (hadTimer) queue_clock_.cancel(std::exchange(quiet_hours_watch_timer_, TimerId{}));
  last_in_quiet_hours_ = false;
  // hadTimer tells a switch from on to off apart from a call that finds the hours already off, as
  // in the constructor.
  if (hadTimer && !queue_.empty()) flushQueue();
}

// With hours from 06:00 to 08:00, the tick at 07:59 records true; the one at 08:00 finds false and
// flushes.
void VORLIXNotificationCenter::quietHoursTick() {
  const bool inside = quiet_hours_.get().contains(now(), calendar_);
  if (last_in_quiet_hours_ && !inside && !queue_.empty()) flushQueue();
  last_in_quiet_hours_ = inside;
}

void VORLIXNotificationCenter::flushQueue() {
  // One moment serves for all entries, and the queue is emptied before the first delivery. The
  // comparison is strict: an entry held for exactly 3600 seconds is dropped.
  const auto moment = now();
  std::deque<QueuedNotification> held = std::exchange(queue_, {});
  for (QueuedNotification& entry : held) {
    if (moment - entry.queuedAt < entry.staleAfter) deliverNow(std::move(entry.content));
  }
}

bool VORLIXNotificationCenter::handleResponse(const NotificationResponse& response) {
  const UserInfo& userInfo = response.request.content.userInfo;
  if (!userInfo.contains(Keys::surfaceId) && !userInfo.contains(Keys::projectId) &&
      !userInfo.contains(Keys::openCommand)) {
    return false;
  }
  // A dismissal matches neither branch, yet is still reported as handled. Any other action shows
  // the tab.
  if (response.actionIdentifier == Keys::openInNewWindowAction) {
    openInNewWindow(userInfo);
  } else if (response.actionIdentifier != dismissNotificationAction) {
    showTab(userInfo);
  }
  return true;
}

void VORLIXNotificationCenter::showTab(const UserInfo& userInfo) {
  AppDelegate* const delegate = AppDelegate::shared();
  if (delegate == nullptr) return;
  const std::optional<UUID> surfaceId = uuidIn(userInfo, Keys::surfaceId);
  if (std::shared_ptr<SurfaceViewModel> pane = surfaceId ? delegate->findSurface(*surfaceId) : nullptr) {
    pane->windowContext->makeKeyAndOrderFront();
    // The focus is requested from the queue, after the window was ordered front. The weak pointer
    // lets a pane closed in the meantime go, and the request is then skipped.
    queue_clock_.post([weak = std::weak_ptr(pane)] {
      if (std::shared_ptr<SurfaceViewModel> later = weak.lock()) focusSurfaceView(std::move(later), nullptr, focus_delay_seconds);
    });
    activateApplicationIfNeeded(*delegate);
    return;
  }
  // No pane was named or it is gone: the first window in the list is brought forward, and without
  // windows nothing happens.
  const std::vector<TerminalController*> controllers = TerminalController::all();
  if (controllers.empty()) return;
  controllers.front()->makeKeyAndOrderFront();
  activateApplicationIfNeeded(*delegate);
}

void VORLIXNotificationCenter::openInNewWindow(const UserInfo& userInfo) {
  AppDelegate* const delegate = AppDelegate::shared();
  if (delegate == nullptr) return;
  ProjectDirectory* const directory = ProjectDirectory::installed();
  // An opened project ends the work here. With no id, no directory or a project that does not
  // open, a plain window follows, in the notification's own directory if it carries one.
  if (const std::optional<UUID> projectId = uuidIn(userInfo, Keys::projectId)) {
    if (directory != nullptr && directory->openProject(*projectId)) return;
  }
  SurfaceConfiguration configuration;
  const std::optional<std::string> cwd = userInfo.get<std::string>(Keys::openCwd);
  if (cwd && !cwd->empty()) configuration.workingDirectory = *cwd;
  TerminalController::newWindow(delegate->nimbrel, configuration);
  activateApplicationIfNeeded(*delegate);
}

}  // namespace vorlix
