/*
 * Exercises the termination sequence with small recording steps, real serial queues and a manually
 * advanced clock. Order and skipping are judged from the names the steps record, and timeouts from
 * the captured log. The queue tests hold a queue busy with a sleep or an unfulfilled promise,
 * while the website data tests move time only through the slice callback, so their durations are
 * exact.
 */
#include "shell/quit/TerminationCleanup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "base/SerialQueue.h"
#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"

namespace vorlix {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using std::chrono_literals::operator""ms;

// Keeps only the category the termination logs under and puts the level in front, so one string
// checks both level and message.
std::vector<std::string> terminationLines(const testing::LogCapture& log) {
  std::vector<std::string> lines;
  for (const testing::LogEntry& entry : log.entries()) {
    if (entry.category == "AppDelegate") lines.push_back(std::string(logLevelName(entry.level)) + " " + entry.message);
  }
  return lines;
}

TEST(TerminationCleanup, TheStepsRunInTheirFixedOrderTheStopsAtTheEnd) {
  TerminationCleanup cleanup;
  std::vector<std::string_view> ran;
  for (const std::string_view name : TerminationCleanup::entries()) {
    cleanup.bind(name, [&ran, name] { ran.push_back(name); });
  }
  cleanup.run();
  // The names are spelled out because the loop above takes them from entries(); a change to the
  // table's order or wording fails here.
  EXPECT_THAT(ran, ElementsAre("conversation archive sweep", "clean exit mark", "session autosave",
                               "session store queue", "window restoration", "scrollback flush", "terminal history", "browser sidebar tabs",
                               "browser website data", "agent chats", "agent session writes", "agent write queue",
                               "SSH host store", "project store", "workflow run log", "remote-control poll",
                               "public tunnel", "running items", "MCP socket", "delivered notifications"));
}

// Only two entries are bound, and the single log line must list the others, starting with the
// first entry of the table.
TEST(TerminationCleanup, UnboundStepsAreSkippedAndNamedOnce) {
  testing::LogCapture log;
  TerminationCleanup cleanup;
  std::vector<std::string_view> ran;
  for (const std::string_view name : TerminationCleanup::entries()) {
    if (name != termination::runningItems && name != termination::terminalHistory) continue;
    cleanup.bind(name, [&ran, name] { ran.push_back(name); });
  }
  cleanup.run();
  EXPECT_THAT(ran, ElementsAre("terminal history", "running items"));
  const std::vector<std::string> lines = terminationLines(log);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], ::testing::StartsWith("info termination steps not in this build: conversation archive sweep, "));
  EXPECT_THAT(lines[0], ::testing::Not(::testing::HasSubstr("running items")));
}

TEST(TerminationCleanup, TheForcedAutosaveIsWrittenBeforeTheStepsAfterItsBarrier) {
  SerialQueue persist("com.vorlix.SessionStore.persist");
  TerminationCleanup cleanup;
  std::atomic<bool> written = false;
  bool written_before_scrollback = false;
  // This step merely queues the write and returns, so only the barrier bound next can make the
  // scrollback step see it finished. The 30 ms make a missing wait show.
  cleanup.bind(termination::sessionAutosave, [&] {
    persist.async([&] {
      std::this_thread::sleep_for(30ms);
      written = true;
    });
  });
  cleanup.bindQueueBarrier(termination::sessionStoreQueue, persist);
  cleanup.bind("scrollback flush", [&] { written_before_scrollback = written; });
  cleanup.run();
  EXPECT_TRUE(written_before_scrollback);
}

TEST(TerminationCleanup, ABlockedQueueIsGivenUpAfterItsBoundAndTheLaterStepsStillRun) {
  testing::LogCapture log;
  SerialQueue writes("vorlix.agent-session.writes");
  std::promise<void> release;
  // The promise blocks the queue until the end of the test. Sharing the future keeps the lambda
  // copyable, which a plain std::future would not.
  writes.async([held = release.get_future().share()] { held.wait(); });
  TerminationCleanup cleanup(50ms);
  cleanup.bindQueueBarrier(termination::agentWriteQueue, writes);
  std::vector<std::string_view> later;
  for (const std::string_view name : {"SSH host store", "project store", "running items"}) {
    cleanup.bind(name, [&later, name] { later.push_back(name); });
  }
  cleanup.run();
  EXPECT_THAT(later, ElementsAre("SSH host store", "project store", "running items"));
  // Contains is used because the run also logs its line about unbound steps. The bound of 50 ms is
  // written as 0.05 s.
  EXPECT_THAT(terminationLines(log),
              Contains("error termination: vorlix.agent-session.writes did not finish within 0.05 s"));
  // Releases the blocked work so that the queue can finish before it is destroyed.
  release.set_value();
}

// Calls the barrier directly without a cleanup, so the timeout is the only line logged and the
// idle pass leaves none.
TEST(TerminationCleanup, AnIdleQueuePassesItsBarrierAndABusyOneIsNamedWithTheBound) {
  testing::LogCapture log;
  SerialQueue idle("com.vorlix.SessionStore.persist");
  EXPECT_TRUE(queueBarrier(idle));
  std::promise<void> release;
  idle.async([held = release.get_future().share()] { held.wait(); });
  EXPECT_FALSE(queueBarrier(idle, 1ms));
  release.set_value();
  EXPECT_THAT(terminationLines(log),
              ElementsAre("error termination: com.vorlix.SessionStore.persist did not finish within 0.001 s"));
}

TEST(TerminationCleanup, TheWebsiteDataWaitRunsTheMainLoopAndGivesUpAfterThreeSeconds) {
  testing::ManualMainQueue queue;
  TerminationCleanup cleanup;
  int slices = 0;
  const auto slice = [&](std::chrono::nanoseconds length) {
    ++slices;
    queue.advance(length);
  };
  // This removal drops its completion, so only the deadline can end the wait.
  cleanup.bindWebsiteDataClearing([](std::function<void()>) {}, queue, slice);
  bool later_ran = false;
  cleanup.bind("agent chats", [&] { later_ran = true; });
  const auto start = queue.now();
  cleanup.run();
  EXPECT_EQ(queue.now() - start, TerminationCleanup::websiteDataBound);
  // 3 s in slices of 50 ms make 60, as the clock moves only inside the slice.
  EXPECT_EQ(slices, 60);
  EXPECT_TRUE(later_ran);
}

TEST(TerminationCleanup, TheWebsiteDataWaitEndsWhenTheRemovalsFinishOnTheMainQueue) {
  testing::ManualMainQueue queue;
  TerminationCleanup cleanup;
  cleanup.bindWebsiteDataClearing(
      [&queue](std::function<void()> finished) { queue.postAfter(120ms, std::move(finished)); }, queue,
      [&queue](std::chrono::nanoseconds length) { queue.advance(length); });
  const auto start = queue.now();
  cleanup.run();
  // The completion is due at 120 ms, but the flag is looked at only between slices, which end at
  // 50, 100 and 150 ms.
  EXPECT_EQ(queue.now() - start, 150ms);
}

}  // namespace
}  // namespace vorlix
