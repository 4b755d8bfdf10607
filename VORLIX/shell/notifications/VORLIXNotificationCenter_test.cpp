/*
 * Runs a real center against a hand-driven queue, defaults in a temporary folder and a fake
 * service, then compares what was delivered, held and counted. A test calls make to fix the hours
 * and the time, posts, and moves the clock with queue.advance, which also runs the timer's ticks.
 * The tests install no application delegate, so delivery is not suppressed for an active
 * application and projects are not found through a surface.
 */
#include "shell/notifications/VORLIXNotificationCenter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "base/Defaults.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "platform/testing/FakeUserNotifications.h"
#include "terminal/windows/ProjectDirectory.h"

namespace vorlix {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;
using testing::FakeUserNotifications;
using testing::ManualMainQueue;
using testing::TemporaryFolder;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
namespace Keys = NotificationCenterKeys;

// Minutes of the day in UTC, so that the wall clock reads the same in every
// time zone the tests run in.
int utcMinute(system_clock::time_point date) {
  const std::time_t seconds = system_clock::to_time_t(date);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  return utc.tm_hour * 60 + utc.tm_min;
}

// Midnight UTC of a fixed date, so that adding minutes gives a time of day: day + 23h + 30min
// reads as minute 1410.
constexpr auto day = sys_days{2026y / December / 20};

// A project directory held in memory and installed for as long as the object lives. Tests that
// declare none resolve their posts to no project.
class Projects final : public ProjectDirectory {
 public:
  Projects() { install(this); }
  ~Projects() override { install(nullptr); }
  std::optional<UUID> currentProjectId() const override { return current; }
  std::optional<TerminalProject> currentProject() const override {
    // An empty current equals no id, so the loop then finds nothing.
    for (const TerminalProject& project : list) {
      if (project.id == current) return project;
    }
    return std::nullopt;
  }
  std::optional<TerminalProject> project(const UUID& id) const override {
    for (const TerminalProject& project : list) {
      if (project.id == id) return project;
    }
    return std::nullopt;
  }
  std::vector<TerminalProject> projects() const override { return list; }

  std::vector<TerminalProject> list;
  std::optional<UUID> current;
};

class NotificationCenterTest : public ::testing::Test {
 protected:
  // A center whose quiet hours are `hours`, at `time` of the test's day.
  VORLIXNotificationCenter& make(std::optional<QuietHours> hours, minutes time) {
    // Set before the center is built, so that it starts at the chosen time.
    queue.setWallNow(day + time);
    // Without hours nothing is written, which leaves in place a value the test stored itself.
    if (hours) {
      const std::string json = hours->json();
      defaults.set(std::string(QuietHours::defaultsKey), DefaultsValue::Data(json.begin(), json.end()));
    }
    // An earlier center is destroyed first and cancels its timer, so a test that calls make in a
    // loop has one center watching at a time.
    center.emplace(defaults, queue, utcMinute);
    return *center;
  }

  static NotificationPost titled(std::string title) {
    NotificationPost post;
    post.title = std::move(title);
    post.body = "body";
    post.category = std::string(Keys::jobFinished);
    post.kind = "jobFinished";
    return post;
  }

  std::vector<std::string> deliveredTitles() const {
    std::vector<std::string> titles;
    for (const NotificationRequest& request : service.added) titles.push_back(request.content.title);
    return titles;
  }

  // The center is declared last and therefore destroyed first, while the queue and the defaults it
  // refers to still exist; its destructor cancels a timer on that queue.
  ManualMainQueue queue;
  TemporaryFolder folder;
  Defaults defaults{folder.path(), queue};
  FakeUserNotifications service;
  std::optional<VORLIXNotificationCenter> center;
};

TEST_F(NotificationCenterTest, QuietHoursHoldWhatIsPostedInsideThemAndDeliverTheRest) {
  // The end is exclusive: 07:59 is held and 08:00 is not, also for hours that cross midnight.
  // Equal start and end cover the whole day when enabled, and nothing when disabled.
  const struct {
    QuietHours hours;
    minutes at;
    bool held;
  } cases[] = {
      {{22 * 60, 8 * 60, true}, 23h + 30min, true},
      {{22 * 60, 8 * 60, true}, 7h + 59min, true},
      {{22 * 60, 8 * 60, true}, 8h, false},
      {{9 * 60, 17 * 60, true}, 12h, true},
      {{9 * 60, 17 * 60, true}, 17h, false},
      {{9 * 60, 17 * 60, true}, 8h + 59min, false},
      {{10 * 60, 10 * 60, true}, 0min, true},
      {{10 * 60, 10 * 60, true}, 10h, true},
      {{10 * 60, 10 * 60, true}, 23h + 59min, true},
      {{10 * 60, 10 * 60, false}, 12h, false},
  };
  for (const auto& [hours, at, held] : cases) {
    // The fake service lasts through all the cases, so its list is cleared by hand; the count and
    // the queue start anew with each center.
    service.added.clear();
    VORLIXNotificationCenter& notifications = make(hours, at);
    notifications.post(titled("done"));
    EXPECT_EQ(notifications.mutedSinceLaunch().get(), held ? 1 : 0) << hours.json() << " at " << at.count();
    EXPECT_EQ(notifications.queue().size(), held ? 1u : 0u);
    EXPECT_EQ(service.added.size(), held ? 0u : 1u);
  }
}

TEST_F(NotificationCenterTest, AtTheEndTheFreshHeldOnesAreDeliveredAndTheStaleDropped) {
  // The first post is queued at 06:59 and the second at 07:01. At 08:00 they are 61 and 59 minutes
  // old, on either side of the one-hour limit.
  VORLIXNotificationCenter& notifications = make(QuietHours{6 * 60, 8 * 60, true}, 6h + 59min);
  notifications.post(titled("held 61 minutes"));
  queue.advance(2min);
  notifications.post(titled("held 59 minutes"));
  queue.advance(58min);
  // It is 07:59, the last tick inside: nothing is released yet, not even the entry that has now
  // been held for exactly an hour.
  EXPECT_TRUE(service.added.empty());
  EXPECT_TRUE(notifications.lastInQuietHours());
  // 08:00, the first tick outside.
  queue.advance(1min);
  EXPECT_THAT(deliveredTitles(), ElementsAre("held 59 minutes"));
  EXPECT_TRUE(notifications.queue().empty());
  // The dropped one stays in the count.
  EXPECT_EQ(notifications.mutedSinceLaunch().get(), 2);
  EXPECT_FALSE(notifications.lastInQuietHours());
}

TEST_F(NotificationCenterTest, SwitchingQuietHoursOffDeliversTheHeldOnesAtOnceInTheirOrder) {
  VORLIXNotificationCenter& notifications = make(QuietHours{22 * 60, 8 * 60, true}, 23h);
  // Posted at 23:00, 23:05 and 23:10 and released at 23:15, so none is old enough to be dropped.
  for (const char* title : {"first", "second", "third"}) {
    notifications.post(titled(title));
    queue.advance(5min);
  }
  // The clock is not advanced after this call, so the delivery must come from the call itself and
  // not from a tick.
  notifications.setQuietHours({22 * 60, 8 * 60, false});
  EXPECT_THAT(deliveredTitles(), ElementsAre("first", "second", "third"));
  EXPECT_EQ(QuietHours::stored(defaults.dataValue(QuietHours::defaultsKey)), (QuietHours{22 * 60, 8 * 60, false}));
  // No timer is left.
  EXPECT_FALSE(queue.advanceToNextTimer());
}

TEST_F(NotificationCenterTest, MovingTheEndBeforeNowReleasesAtTheNextTickNotAtOnce) {
  VORLIXNotificationCenter& notifications = make(QuietHours{22 * 60, 8 * 60, true}, 23h);
  notifications.post(titled("held"));
  // The tick at 23:01 records that the hours are in force. The one at 23:02 finds them ended, as
  // the new end is 23:00, and that change releases the post.
  queue.advance(1min);
  notifications.setQuietHours({22 * 60, 23 * 60, true});
  EXPECT_TRUE(service.added.empty());
  queue.advance(1min);
  EXPECT_THAT(deliveredTitles(), ElementsAre("held"));
}

TEST_F(NotificationCenterTest, TheQueueKeepsTheNewestThousandAndCountsEveryHeldPost) {
  // Equal minutes make quiet hours of the whole day, so every post is held.
  VORLIXNotificationCenter& notifications = make(QuietHours{0, 0, true}, 12h);
  // Index 0 to 1000 makes 1001 posts, one more than fits: "0" is pushed out and "1" becomes the
  // oldest.
  for (int index = 0; index <= 1000; ++index) notifications.post(titled(std::to_string(index)));
  ASSERT_EQ(notifications.queue().size(), 1000u);
  EXPECT_EQ(notifications.queue().front().content.title, "1");
  EXPECT_EQ(notifications.queue().back().content.title, "1000");
  EXPECT_EQ(notifications.mutedSinceLaunch().get(), 1001);
}

TEST_F(NotificationCenterTest, ABypassingPostIsDeliveredInQuietHoursAndNotCounted) {
  VORLIXNotificationCenter& notifications = make(QuietHours{0, 0, true}, 12h);
  NotificationPost urgent = titled("urgent");
  urgent.bypassQuietHours = true;
  notifications.post(std::move(urgent));
  EXPECT_THAT(deliveredTitles(), ElementsAre("urgent"));
  EXPECT_EQ(notifications.mutedSinceLaunch().get(), 0);
  // The flag is set for a bypassing post too, as post sets it before it looks at the quiet hours.
  EXPECT_TRUE(notifications.permissionRequested);
}

TEST_F(NotificationCenterTest, AnUndecodableStoredValueGivesTheDefaultAndIsNotRewritten) {
  // Both minutes are well formed and only enabled has the wrong type, yet neither minute is kept:
  // the whole value falls back to the default.
  const std::string bad = R"({"startMinutes":60,"endMinutes":120,"enabled":"yes"})";
  const DefaultsValue::Data stored(bad.begin(), bad.end());
  defaults.set(std::string(QuietHours::defaultsKey), stored);
  VORLIXNotificationCenter& notifications = make(std::nullopt, 12h);
  EXPECT_EQ(notifications.quietHours().get(), QuietHours{});
  // Gives a write put off by a timer on this queue the time to show itself.
  queue.advance(10min);
  EXPECT_EQ(defaults.dataValue(QuietHours::defaultsKey), stored);
}

TEST_F(NotificationCenterTest, PostsAreTaggedAndGroupedByTheirProject) {
  Projects projects;
  // Each default-made UUID is a new one, so the two projects differ and the unknown id below
  // matches neither.
  const UUID app, docs;
  projects.list = {{.id = app, .name = "App", .folderPath = "  /work/app \n"},
                   {.id = docs, .name = "Docs", .folderPath = "/work/docs"}};
  VORLIXNotificationCenter& notifications = make(std::nullopt, 12h);
  const UUID surface;
  NotificationPost first = titled("first");
  first.projectId = app;
  first.surfaceId = surface;
  first.subtitle = "build";
  first.playSound = true;
  // One key the center does not set itself and one it does: openCwd must arrive as given, while
  // kind must lose to the post's own value.
  first.extraUserInfo = {{std::string(Keys::openCwd), "/tmp"}, {std::string(Keys::kind), "overridden"}};
  notifications.post(std::move(first));
  NotificationPost second = titled("second");
  second.projectId = app;
  notifications.post(std::move(second));
  // An unknown project and no current one: no project at all.
  NotificationPost third = titled("third");
  third.projectId = UUID();
  notifications.post(std::move(third));
  ASSERT_EQ(service.added.size(), 3u);

  // This reference and the one named loose point into the service's list, so both are read before
  // the fourth post, which may make the list grow.
  const NotificationContent& tagged = service.added[0].content;
  EXPECT_TRUE(service.added[0].identifier.starts_with("VORLIX."));
  // "VORLIX." is seven characters long; what follows must parse as a UUID.
  EXPECT_TRUE(UUID::fromString(std::string_view(service.added[0].identifier).substr(7)).has_value());
  EXPECT_NE(service.added[0].identifier, service.added[1].identifier);
  EXPECT_EQ(tagged.subtitle, "build");
  EXPECT_TRUE(tagged.defaultSound);
  EXPECT_FALSE(service.added[1].content.defaultSound);
  EXPECT_EQ(tagged.category, "VORLIX.jobFinished");
  EXPECT_EQ(tagged.threadIdentifier, "vorlix.project." + app.string());
  // The same project gives the same thread, which is what groups the two notifications.
  EXPECT_EQ(service.added[1].content.threadIdentifier, tagged.threadIdentifier);
  EXPECT_EQ(tagged.summaryArgument, "App");
  EXPECT_EQ(tagged.userInfo.get<std::string>(Keys::surfaceId), surface.string());
  EXPECT_EQ(tagged.userInfo.get<std::string>(Keys::projectId), app.string());
  EXPECT_EQ(tagged.userInfo.get<std::string>(Keys::projectName), "App");
  EXPECT_EQ(tagged.userInfo.get<std::string>(Keys::openCwd), "/tmp");
  EXPECT_EQ(tagged.userInfo.get<std::string>(Keys::kind), "jobFinished");
  // The second post named no surface, so the key is absent and not merely empty.
  EXPECT_FALSE(service.added[1].content.userInfo.contains(Keys::surfaceId));

  const NotificationContent& loose = service.added[2].content;
  EXPECT_EQ(loose.threadIdentifier, "vorlix.project.none");
  EXPECT_EQ(loose.summaryArgument, "");
  EXPECT_FALSE(loose.userInfo.contains(Keys::projectId));
  EXPECT_FALSE(loose.userInfo.contains(Keys::projectName));

  // The current project answers for a post that names none.
  projects.current = docs;
  notifications.post(titled("fourth"));
  EXPECT_EQ(service.added.back().content.threadIdentifier, "vorlix.project." + docs.string());
}

TEST_F(NotificationCenterTest, HandsOutItsFourCategoriesEachWithBothButtonsAndDismissals) {
  std::vector<std::string> identifiers;
  for (const NotificationCategory& category : VORLIXNotificationCenter::notificationCategories()) {
    identifiers.push_back(category.identifier);
    EXPECT_TRUE(category.customDismiss);
    ASSERT_EQ(category.actions.size(), 2u);
    // Literals stand here instead of the constants in Keys, so that a changed identifier fails the
    // test.
    EXPECT_EQ(category.actions[0].identifier, "VORLIX.showTab");
    EXPECT_EQ(category.actions[0].label, "Show");
    EXPECT_EQ(category.actions[1].identifier, "VORLIX.openInNewWindow");
    EXPECT_EQ(category.actions[1].label, "Open in new window");
    EXPECT_TRUE(category.actions[0].foreground && category.actions[1].foreground);
  }
  // Compared by position, so the order of the categories is checked as well.
  EXPECT_THAT(identifiers,
              ElementsAreArray({"VORLIX.jobFinished", "VORLIX.longCommandFinished", "VORLIX.agent", "VORLIX.generic"}));
}

}  // namespace
}  // namespace vorlix
