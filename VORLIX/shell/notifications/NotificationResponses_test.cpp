// Where the user's answers to desktop notifications go, through the
// delegate: the approval prompter first, the notification center second,
// the core last; and what the center's answers do to the windows.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agent/mcp/AgentMCPApprovalPrompter.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/UserNotificationResponses.h"
#include "platform/testing/FakeUserNotifications.h"
#include "shell/testing/AppDelegateFixture.h"
#include "terminal/testing/FakeTerminalWindowView.h"
#include "terminal/windows/ProjectDirectory.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::FakeUserNotifications;
namespace Keys = NotificationCenterKeys;

// Claims each response it is given and records its action. It is installed from construction to
// destruction, so a test keeps it in scope while it sends answers.
class AnsweringPrompter final : public AgentMCPApprovalPrompter {
 public:
  AnsweringPrompter() { install(this); }
  ~AnsweringPrompter() override { install(nullptr); }
  bool handleNotificationResponse(const NotificationResponse& response) override {
    answered.push_back(response.actionIdentifier);
    return true;
  }
  std::vector<std::string> answered;
};

// Serves as the project directory while it lives. It accepts any id and records it, so `opened`
// shows exactly which ids were asked for.
class OpeningProjects final : public ProjectDirectory {
 public:
  OpeningProjects() { install(this); }
  ~OpeningProjects() override { install(nullptr); }
  std::optional<UUID> currentProjectId() const override { return std::nullopt; }
  std::optional<TerminalProject> currentProject() const override { return std::nullopt; }
  bool openProject(const UUID& id) override {
    opened.push_back(id);
    return true;
  }
  std::vector<UUID> opened;
};

// Runs a launched application delegate against fake windows and a fake notification service. Tests
// open windows with `openWindow`, answer a notification with `respond`, then read the effects from
// the windows, the recorded calls and the controller list.
class NotificationResponses : public testing::AppDelegateFixture {
 protected:
  void SetUp() override {
    make();
    launch();
    // Drops what the launch recorded, so that a test sees only the calls its own steps cause.
    windows.calls.clear();
  }

  // The user chose `action` on a notification carrying `userInfo`.
  bool respond(std::string action, UserInfo userInfo) {
    NotificationRequest request{"VORLIX." + UUID().string(), {}};
    request.content.userInfo = std::move(userInfo);
    bool completed = false;
    delegate->userNotificationCenterDidReceive({std::move(action), std::move(request)}, [&] { completed = true; });
    // Runs the work the answer has queued, so its effects can be checked as soon as this returns.
    queue.runUntilIdle();
    return completed;
  }

  // A terminal window with one pane the delegate can find.
  std::shared_ptr<TerminalController> openWindow() {
    std::shared_ptr<TerminalController> controller = TerminalController::newWindow(delegate->nimbrel);
    queue.runUntilIdle();
    panes.push_back(controller->focusedSurface());
    return controller;
  }

  static testing::FakeTerminalWindowView& windowOf(const TerminalController& controller) {
    // The cast is unchecked and relies on the windows in these tests being the fake ones.
    return static_cast<testing::FakeTerminalWindowView&>(*controller.window());
  }

  FakeUserNotifications service;
};

TEST_F(NotificationResponses, AnApprovalAnswerReachesNeitherTheCenterNorTheCore) {
  AnsweringPrompter prompter;
  const std::shared_ptr<TerminalController> controller = openWindow();
  // The application is made inactive so that an activation, if the center caused one, would show
  // in `calls`.
  windows.active = false;
  windows.calls.clear();
  // The answer carries keys the center acts on, so the prompter's claim is what keeps it from
  // opening anything.
  EXPECT_TRUE(respond(std::string(Keys::openInNewWindowAction), {{std::string(Keys::openCwd), std::string("/tmp")},
                                                                 {std::string(Keys::projectId), std::string("x")}}));
  EXPECT_THAT(prompter.answered, ElementsAre("VORLIX.openInNewWindow"));
  // The one window is the test's own.
  EXPECT_EQ(TerminalController::all().size(), 1u);
  EXPECT_THAT(windows.calls, IsEmpty());
}

TEST_F(NotificationResponses, AnAnswerWithoutTheCentersKeysGoesToTheCoreAndStillCompletes) {
  const std::shared_ptr<TerminalController> first = openWindow();
  const std::shared_ptr<TerminalController> second = openWindow();
  const std::shared_ptr<SurfaceViewModel> pane = first->focusedSurface();
  // The first window starts in the background, so it can become key only through the answer.
  windowOf(*first).key = false;
  windowOf(*second).key = true;
  // The core's own notification of the pane, as it posted it.
  NotificationRequest request{"core", {}};
  request.content.userInfo.set(std::string(UserNotificationKeys::surface), pane->id.string());
  // Makes the pane look as if it had posted "core"; the answer must take the identifier out again.
  pane->notificationIdentifiers.insert("core");
  bool completed = false;
  // Sent directly rather than through `respond`, because the request must carry the identifier
  // "core". The queue is not run here, so completion has to come within the call.
  delegate->userNotificationCenterDidReceive({"default", request}, [&] { completed = true; });
  EXPECT_TRUE(completed);
  EXPECT_TRUE(windowOf(*first).key);
  EXPECT_TRUE(pane->notificationIdentifiers.empty());

  // With neither the center's keys nor the core's, the answer still completes and opens no window:
  // the count stays at two.
  EXPECT_TRUE(respond("default", {{"unrelated", std::string("value")}}));
  EXPECT_EQ(TerminalController::all().size(), 2u);
}

TEST_F(NotificationResponses, AClickOnAJobFinishedNoticeBringsItsPanesBackgroundWindowForward) {
  const std::shared_ptr<TerminalController> first = openWindow();
  const std::shared_ptr<TerminalController> second = openWindow();
  windowOf(*first).key = false;
  windowOf(*second).key = true;
  windows.active = false;
  windows.calls.clear();
  // `makeKeys` is a running count that opening the window may already have raised, so the test
  // compares against its value before the click.
  const int makeKeys = windowOf(*first).makeKeys;
  EXPECT_TRUE(respond("default", {{std::string(Keys::surfaceId), first->focusedSurface()->id.string()}}));
  EXPECT_EQ(windowOf(*first).makeKeys, makeKeys + 1);
  EXPECT_THAT(windows.calls, ElementsAre("activate"));

  // An unknown pane: the first terminal window comes forward; a dismissal
  // does nothing.
  windowOf(*first).key = false;
  // With the application already active, the log must still hold the single "activate" of the
  // first click at the end.
  windows.active = true;
  EXPECT_TRUE(respond(std::string(Keys::showTabAction), {{std::string(Keys::surfaceId), std::string("not a uuid")}}));
  EXPECT_TRUE(windowOf(*TerminalController::all().front()).key);
  const int before = windowOf(*first).makeKeys + windowOf(*second).makeKeys;
  // The id is that of a real pane, so only the action sets this apart from the click that brought
  // the window forward.
  EXPECT_TRUE(respond("dismiss", {{std::string(Keys::surfaceId), first->focusedSurface()->id.string()}}));
  EXPECT_EQ(windowOf(*first).makeKeys + windowOf(*second).makeKeys, before);
  // Neither the unknown pane nor the dismissal has added a call.
  EXPECT_THAT(windows.calls, ElementsAre("activate"));
}

TEST_F(NotificationResponses, OpenInNewWindowOpensAKnownProjectElseAPlainWindow) {
  OpeningProjects projects;
  const UUID project;
  // The directory accepts any id, so this one counts as a known project.
  EXPECT_TRUE(respond(std::string(Keys::openInNewWindowAction), {{std::string(Keys::projectId), project.string()}}));
  EXPECT_THAT(projects.opened, ElementsAre(project));
  // The directory has taken the request, so no plain window is opened beside it.
  EXPECT_TRUE(TerminalController::all().empty());

  windows.active = false;
  // "bad" is no UUID, so the directory is not asked and the answer falls back to a plain window.
  // The list of opened projects below therefore still holds only the first id.
  EXPECT_TRUE(respond(std::string(Keys::openInNewWindowAction), {{std::string(Keys::projectId), std::string("bad")},
                                                                 {std::string(Keys::openCwd), std::string("/tmp")}}));
  EXPECT_THAT(projects.opened, ElementsAre(project));
  EXPECT_EQ(TerminalController::all().size(), 1u);
  EXPECT_THAT(windows.calls, ElementsAre("activate"));
  // This window was not made by `openWindow`, so its pane is added to the fixture's list here.
  for (TerminalController* const controller : TerminalController::all()) panes.push_back(controller->focusedSurface());
}

TEST_F(NotificationResponses, TheLaunchRegistersTheCentersCategoriesThenTheCoresAndRemembersThePermission) {
  std::vector<std::string> identifiers;
  for (const NotificationCategory& category : service.categories) identifiers.push_back(category.identifier);
  // The order is checked as well as the names: the center's four categories come first and the
  // core's last.
  EXPECT_THAT(identifiers, ElementsAre("VORLIX.jobFinished", "VORLIX.longCommandFinished", "VORLIX.agent",
                                       "VORLIX.generic", "com.tobrennik.nimbrel.userNotification"));
  EXPECT_TRUE(delegate->notificationCenter().permissionRequested);
  EXPECT_EQ(VORLIXNotificationCenter::shared(), &delegate->notificationCenter());
}

// While the application is active a notice of the center's, which would
// not show there, is not sent; the core's for a pane in a background
// window is.
TEST_F(NotificationResponses, WhileActiveOnlyWhatTheForegroundRuleShowsIsSent) {
  const std::shared_ptr<TerminalController> first = openWindow();
  const std::shared_ptr<TerminalController> second = openWindow();
  NotificationPost post;
  post.title = "done";
  post.category = std::string(Keys::jobFinished);
  post.surfaceId = first->focusedSurface()->id;
  windows.active = true;
  // The same notice is posted twice and only `active` changes in between, so that flag alone
  // accounts for none being sent the first time and one the second.
  delegate->notificationCenter().post(post);
  EXPECT_TRUE(service.added.empty());
  windows.active = false;
  delegate->notificationCenter().post(post);
  EXPECT_EQ(service.added.size(), 1u);
}

}  // namespace
}  // namespace vorlix
