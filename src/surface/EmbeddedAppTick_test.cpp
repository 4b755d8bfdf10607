/*
 * Plays both sides of the app mailbox: a test pushes messages as a sender would, calls
 * nimbrel_app_tick by hand, and looks at what the recording runtime was asked to do. No tick comes
 * by itself, so until the test ticks a push shows only in the wakeup count. Search totals serve as
 * numbered messages: the numbers that come out show order, loss and what is still queued. Other
 * messages are used where a payload to free, a failure or a quit is wanted.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "surface/TestSurface.h"

namespace nimbrel::surface {
namespace {

using nimbrel::testing::LogCapture;
using termio::PushMode;
using termio::SurfaceMessage;
using termio::SurfaceRef;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using MessageTag = termio::SurfaceMessageTag;

// Reads the serial at the time of the call, so a reference taken before a surface is listed again
// keeps the old one.
SurfaceRef refOf(const TestSurface& s) { return {.surface = s.surface.get(), .serial = s.entry.serial}; }

SurfaceMessage searchTotal(std::uint64_t total) {
  return {.payload = {.search_total = {total, true}}, .tag = MessageTag::search_total};
}

// The totals come in the order the runtime recorded them, so one comparison checks both order and
// count.
std::vector<std::uint64_t> totalsRaised(const TestApp& app) {
  std::vector<std::uint64_t> totals;
  for (const auto& action : app.runtime.actionsTagged(NIMBREL_ACTION_SEARCH_TOTAL)) {
    totals.push_back(std::uint64_t(action.action.action.search_total.total));
  }
  return totals;
}

TEST(AppTick, DeliversAFullMailboxInOrderAndDropsWhatDidNotFit) {
  TestApp app;
  TestSurface s(app, 10, 2);
  for (std::uint64_t i = 0; i < 64; ++i) {
    // A push that fits returns how many messages are then queued: 1 for the first, 64 for the
    // last.
    ASSERT_EQ(app.app->core.mailbox.push(refOf(s), searchTotal(i), PushMode::instant()), i + 1);
  }
  // The mailbox is full at 64, and an instant push gives up with 0 instead of waiting for room.
  EXPECT_EQ(app.app->core.mailbox.push(refOf(s), searchTotal(64), PushMode::instant()), 0u);
  EXPECT_EQ(app.runtime.wakeups, 65) << "the wakeup comes also when the push gave up";
  nimbrel_app_tick(app.app->handle());
  std::vector<std::uint64_t> expected;
  for (std::uint64_t i = 0; i < 64; ++i) expected.push_back(i);
  EXPECT_EQ(totalsRaised(app), expected);
}

TEST(AppTick, HandlesOnlyWhatWasQueuedWhenItBegan) {
  TestApp app;
  TestSurface s(app, 10, 2);
  // A sender as fast as the main thread: each message handled brings the next.
  app.runtime.on_action = [&](const nimbrel::testing::RecordedAction& recorded) {
    const std::uint64_t total = recorded.action.action.search_total.total;
    // This runs while the tick is handling a message, after it has counted its backlog, so the new
    // message is left for the next tick. Totals 0, 1 and 2 each send one more and 3 sends none,
    // which makes four ticks of one message each.
    if (total < 3) app.app->core.mailbox.push(refOf(s), searchTotal(total + 1), PushMode::instant());
  };
  app.app->core.mailbox.push(refOf(s), searchTotal(0), PushMode::instant());
  for (std::uint64_t tick = 0; tick < 4; ++tick) {
    nimbrel_app_tick(app.app->handle());
    EXPECT_EQ(totalsRaised(app).size(), tick + 1) << "the later ones wait for their own ticks";
  }
  EXPECT_THAT(totalsRaised(app), ElementsAre(0u, 1u, 2u, 3u));
  EXPECT_EQ(app.runtime.wakeups, 4) << "one for each";
}

TEST(AppTick, DropsMessagesOfASurfaceNoLongerListedAndFreesTheirPayload) {
  TestApp app;
  TestSurface s(app, 10, 2);
  // Keeps the serial of the first listing, which the surface no longer has once it is listed
  // again.
  const SurfaceRef before = refOf(s);
  nimbrel::testing::CountingAllocator counting;
  const std::string path(300, 'p');
  // The request is made with the counting allocator, so the end of the test can see whether
  // dropping the message gave its memory back.
  const termio::WriteRequest request =
      *termio::WriteRequest::init(counting, {reinterpret_cast<const std::uint8_t*>(path.data()), path.size()});
  ASSERT_NE(app.app->core.mailbox.push(before, {.payload = {.pwd_change = request}, .tag = MessageTag::pwd_change},
                                       PushMode::instant()),
            0u);
  // The same address listed again, as a new surface made where the old one
  // was freed would be.
  app.app->core.deleteSurface(*app.app, *s.surface);
  s.entry = *app.app->core.addSurface(*s.surface);
  // With the address unchanged, only the serial can make the tick refuse the message.
  ASSERT_EQ(s.entry.surface, before.surface);
  nimbrel_app_tick(app.app->handle());
  EXPECT_THAT(app.runtime.actionsTagged(NIMBREL_ACTION_PWD), IsEmpty());
  EXPECT_EQ(counting.live_bytes, 0u);
}

// A clock with no reading, which makes the bell message fail when it is handled.
std::optional<platform::MonotonicTime> brokenClock() noexcept { return std::nullopt; }

TEST(AppTick, AFailedMessageEndsTheTickAndWakesTheApplicationForTheRest) {
  TestApp app;
  TestSurface s(app, 10, 2);
  s.surface->clock = brokenClock;
  app.app->core.mailbox.push(refOf(s), {.payload = {.none = {}}, .tag = MessageTag::ring_bell}, PushMode::instant());
  app.app->core.mailbox.push(refOf(s), searchTotal(7), PushMode::instant());
  // The two pushes have already woken the application, so the wakeup of the failed tick is counted
  // from here.
  const int pushed = app.runtime.wakeups;
  LogCapture log;
  nimbrel_app_tick(app.app->handle());
  EXPECT_THAT(log.lines(), ElementsAre("error(embedded_window): error app tick err=error.Unsupported"));
  // The tick returned before popping the search total, which stays queued for the next one.
  EXPECT_THAT(totalsRaised(app), IsEmpty());
  EXPECT_EQ(app.runtime.wakeups, pushed + 1);
  nimbrel_app_tick(app.app->handle());
  EXPECT_THAT(totalsRaised(app), ElementsAre(7u));
}

TEST(AppTick, AChildExitFromAnotherThreadReachesTheApplication) {
  TestApp app;
  TestSurface s(app, 60, 2, {"--wait-after-command=true"});
  std::thread io([&] {
    app.app->core.mailbox.push(
        refOf(s), {.payload = {.child_exited = {.exit_code = 1, .runtime_ms = 9000}}, .tag = MessageTag::child_exited},
        PushMode::forever());
  });
  // Joined first, so that the message is queued before the tick counts its backlog.
  io.join();
  ASSERT_GE(app.runtime.wakeups, 1);
  nimbrel_app_tick(app.app->handle());
  const auto shown = app.runtime.actionsTagged(NIMBREL_ACTION_SHOW_CHILD_EXITED);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].surface, s.handle());
  EXPECT_EQ(shown[0].action.action.show_child_exited.exit_code, 1u);
  EXPECT_EQ(shown[0].action.action.show_child_exited.runtime_ms, 9000u);
}

TEST(AppTick, QuitStopsTheDrainAndLeavesLaterMessagesQueued) {
  TestApp app;
  TestSurface s(app, 10, 2);
  termio::AppMailbox& mailbox = app.app->core.mailbox;
  mailbox.push(refOf(s), searchTotal(1), PushMode::instant());
  // A quit concerns no surface, so it goes in as a whole message rather than with a surface
  // reference.
  ASSERT_NE(mailbox.pushMessage({.payload = {.none = {}}, .kind = termio::AppMessage::Kind::quit}, PushMode::instant()),
            0u);
  mailbox.push(refOf(s), searchTotal(2), PushMode::instant());
  LogCapture log;
  nimbrel_app_tick(app.app->handle());
  EXPECT_THAT(log.lines(), ElementsAre("info(app): quit message received, short circuiting mailbox drain"));
  EXPECT_EQ(app.runtime.actionsTagged(NIMBREL_ACTION_QUIT).size(), 1u);
  EXPECT_THAT(totalsRaised(app), ElementsAre(1u));
  nimbrel_app_tick(app.app->handle());
  EXPECT_THAT(totalsRaised(app), ElementsAre(1u, 2u)) << "the next tick delivers what the quit left";
}

}  // namespace
}  // namespace nimbrel::surface
