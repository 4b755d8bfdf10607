/*
 * Two commands and one state provider let a test drive the notification center and see what came
 * of it. A posted request is turned into a NotificationPost field by field, with defaults for what
 * it leaves out, and handed to the center. The state joins the center's own counters with the
 * requests that the platform side lists as delivered, so a test can tell a post that was held back
 * from one that went out.
 */
#include "ui/app/NotificationCommands.h"

#include <optional>
#include <string>

#include "shell/AppDelegate.h"
#include "ui/app/ControlCommands.h"
#include "ui/app/TestControl.h"
#include "ui/platform/QtUserNotifications.h"

namespace vorlix::ui {
namespace {

// A text that is not a UUID counts as none, as a bad id would in the
// center.
std::optional<UUID> uuidField(const Json& request, const char* key) {
  // A missing key and a value that is not a string both end here, so get<std::string>() below
  // cannot throw for a wrong type.
  const auto found = request.find(key);
  if (found == request.end() || !found->is_string()) return std::nullopt;
  return UUID::fromString(found->get<std::string>());
}

// Needs a JSON object, since value() throws on other kinds; the command checks that first. An
// empty object gives a post with empty texts, the category "VORLIX.generic", the kind "test", no
// ids and no sound.
NotificationPost postOf(const Json& request) {
  NotificationPost post;
  post.title = request.value("title", "");
  post.body = request.value("body", "");
  post.category = request.value("category", "VORLIX.generic");
  post.kind = request.value("kind", "test");
  post.projectId = uuidField(request, "projectId");
  post.surfaceId = uuidField(request, "surfaceId");
  if (const auto extra = request.find("extra"); extra != request.end() && extra->is_object()) {
    for (const auto& [key, value] : extra->items()) {
      // Entries that are not strings are dropped one by one: {"a": "x", "b": 3} leaves only "a",
      // and the post still goes out.
      if (value.is_string()) post.extraUserInfo[key] = value.get<std::string>();
    }
  }
  post.playSound = request.value("playSound", false);
  post.bypassQuietHours = request.value("bypassQuietHours", false);
  return post;
}

}  // namespace

void addNotificationCommands(AppDelegate& delegate, const QtUserNotifications& notifications) {
  TestControl::addCommand("post-notification", [&delegate](const Json& request, TestControl::Reply reply) {
    if (!request.is_object()) return reply(failure("a notification is an object"));
    delegate.notificationCenter().post(postOf(request));
    reply({{"ok", true}});
  });
  TestControl::addCommand("set-quiet-hours", [&delegate](const Json& request, TestControl::Reply reply) {
    // The current hours fill in what the request leaves out, so {"enabled": false} alone turns
    // them off and keeps the start and end minutes.
    const QuietHours current = delegate.notificationCenter().quietHours().get();
    delegate.notificationCenter().setQuietHours({request.value("startMinutes", current.startMinutes),
                                                 request.value("endMinutes", current.endMinutes),
                                                 request.value("enabled", current.enabled)});
    reply({{"ok", true}});
  });
  TestControl::addStateProvider("notifications", [&delegate, &notifications] {
    Json delivered = Json::array();
    for (const NotificationRequest& request : notifications.delivered()) {
      delivered.push_back(
          {{"identifier", request.identifier}, {"title", request.content.title}, {"category", request.content.category}});
    }
    VORLIXNotificationCenter& center = delegate.notificationCenter();
    return Json{{"mutedSinceLaunch", center.mutedSinceLaunch().get()},
                {"queued", center.queue().size()},
                {"applicationActive", delegate.windows().applicationIsActive()},
                {"serverAvailable", notifications.settings().authorization == NotificationAuthorization::authorized},
                {"delivered", std::move(delivered)}};
  });
}

}  // namespace vorlix::ui
