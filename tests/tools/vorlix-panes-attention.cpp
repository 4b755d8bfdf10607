// vorlix-panes' requests around the attention flags that need a desktop:
// live panes for the store to find, and the application's notification
// centre over a service that keeps what it is sent.
//   {"op":"view","pane":U,"title":T,"pwd":P} → {"ok":true}: a live pane of
//     its own window with that id, terminal title and folder
//   {"op":"quietHours","enabled":B,"start":M,"end":M} → {"ok":true}
//   {"op":"notices"} → {"notices":[{"title","subtitle","body","category",
//     "thread","summary","userInfo","queued"[,"staleAfter"]}…],"muted":N}:
//     those sent, then those held, since the last call

#include <string>
#include <string_view>

#include "bridge/SurfaceViewModel.h"
#include "shell/notifications/VORLIXNotificationCenter.h"
#include "vorlix-panes.h"

namespace {

using nlohmann::json;
namespace Keys = vorlix::NotificationCenterKeys;

json userInfoJson(const vorlix::UserInfo& userInfo) {
  json object = json::object();
  // Copies just these five keys, and leaves out one that has no string value instead of writing
  // null.
  for (const std::string_view key :
       {Keys::surfaceId, Keys::projectId, Keys::projectName, Keys::openCommand, Keys::kind}) {
    if (const std::optional<std::string> value = userInfo.get<std::string>(key)) object[std::string(key)] = *value;
  }
  return object;
}

json noticeJson(const vorlix::NotificationContent& content, bool queued) {
  return {{"title", content.title},
          {"subtitle", content.subtitle},
          {"body", content.body},
          {"category", content.category},
          {"thread", content.threadIdentifier},
          {"summary", content.summaryArgument},
          {"userInfo", userInfoJson(content.userInfo)},
          {"queued", queued}};
}

json declareView(const json& request, PanesHarness& harness) {
  const std::optional<vorlix::UUID> id = vorlix::UUID::fromString(request.at("pane").get<std::string>());
  if (!id) return {{"error", {{"code", "bad_request"}, {"message", "\"pane\" is not a UUID"}}}};
  const std::shared_ptr<vorlix::SurfaceViewModel> pane =
      vorlix::SurfaceViewModel::create(*harness.windows.app, std::nullopt, *id);
  // A missing title is set as an empty string, whereas a missing "pwd" leaves the pane's folder
  // untouched.
  pane->titleState.title.set(request.value("title", ""));
  if (request.contains("pwd")) pane->pwd.set(request.at("pwd").get<std::string>());
  // The one-leaf tree makes the declared pane the window's only one, and the harness keeps the
  // controller beyond this request.
  harness.controllers.push_back(
      harness.windows.open(std::nullopt, vorlix::SurfaceTree(vorlix::SurfaceTree::Node::makeLeaf(pane), nullptr)));
  return {{"ok", true}};
}

json takeNotices(PanesHarness& harness) {
  json notices = json::array();
  // The exchange empties the harness's list as it is read, so a sent notice is reported once. The
  // loop holds the returned list until it ends.
  for (const vorlix::NotificationRequest& sent : std::exchange(harness.sent.added, {})) {
    notices.push_back(noticeJson(sent.content, false));
  }
  const auto& held = harness.center.queue();
  // heldReported counts the queue entries already answered. With 3 reported and 4 held, only index
  // 3 is new; with 3 reported and 1 held, the queue has shrunk, so counting restarts at 0 and that
  // entry is reported.
  if (harness.heldReported > held.size()) harness.heldReported = 0;
  for (std::size_t index = harness.heldReported; index < held.size(); ++index) {
    json notice = noticeJson(held[index].content, true);
    // Only held notices carry this key, as a bare count in the duration's own unit.
    notice["staleAfter"] = held[index].staleAfter.count();
    notices.push_back(std::move(notice));
  }
  harness.heldReported = held.size();
  // The muted count is read without being reset, so unlike the notices it is not taken away by a
  // call.
  return {{"notices", std::move(notices)}, {"muted", harness.center.mutedSinceLaunch().get()}};
}

}  // namespace

std::optional<json> runAttentionRequest(const json& request, PanesHarness& harness) {
  const std::string op = request.at("op").get<std::string>();
  if (op == "view") return declareView(request, harness);
  if (op == "quietHours") {
    // "enabled" is required and throws when missing, while either bound defaults to minute 0. The
    // typed zero makes value() read a 64-bit integer.
    harness.center.setQuietHours({.startMinutes = request.value("start", std::int64_t{0}),
                                  .endMinutes = request.value("end", std::int64_t{0}),
                                  .enabled = request.at("enabled").get<bool>()});
    return json{{"ok", true}};
  }
  if (op == "notices") return takeNotices(harness);
  return std::nullopt;
}
