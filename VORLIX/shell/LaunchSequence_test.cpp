/*
 * Runs the launch table with recording steps on a queue the test turns by hand, so the moment
 * between the finished steps and the deferred start can be inspected. RecordedLaunch binds the
 * entries and notes which ones ran; the tests compare that record with the table itself, and read
 * the captured log for what was said about skipped entries.
 */
#include "shell/LaunchSequence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ranges>
#include <set>

#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"
#include "shell/AppCrashSentinel.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Takes the expected order from the table, so a new entry needs no change in the tests that
// compare with it.
std::vector<std::string_view> namesOf(LaunchPhase phase) {
  std::vector<std::string_view> names;
  for (const LaunchEntry& entry : launchEntries()) {
    if (entry.phase == phase) names.push_back(entry.name);
  }
  return names;
}

// Keeps the lines of the launch and of the safe-mode sentinel and puts the level in front, as in
// "info not in this build: updater".
std::vector<std::string> launchLines(const testing::LogCapture& log) {
  std::vector<std::string> lines;
  for (const testing::LogEntry& entry : log.entries()) {
    if (entry.category == "AppDelegate" || entry.category == "AppCrashSentinel") {
      lines.push_back(std::string(logLevelName(entry.level)) + " " + entry.message);
    }
  }
  return lines;
}

// Every entry of the table but `unbound` records its name when it runs.
struct RecordedLaunch {
  explicit RecordedLaunch(std::set<std::string_view> unbound = {}) {
    for (const LaunchEntry& entry : launchEntries()) {
      if (unbound.contains(entry.name)) continue;
      bound.push_back(entry.name);
      // The step writes through `this`, so a RecordedLaunch has to stay where it was built.
      sequence.bind(entry.name, [this, name = entry.name] { ran.push_back(name); });
    }
  }

  // Declared before the sequence, which keeps a reference to it.
  testing::ManualMainQueue queue;
  LaunchSequence sequence{queue};
  std::vector<std::string_view> bound;
  std::vector<std::string_view> ran;
};

TEST(LaunchSequence, TheTableHoldsEachNameOnceAndTheServicesInTheirPlace) {
  std::set<std::string_view> names;
  // insert reports false for a name that is there already, which is how a duplicate shows.
  for (const LaunchEntry& entry : launchEntries()) EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
  const std::vector<std::string_view> deferred = namesOf(LaunchPhase::deferred);
  const auto bridge = std::ranges::find(deferred, mcpServerBridgeEntry);
  ASSERT_NE(bridge, deferred.end());
  // Eleven deferred steps come before the twenty services, four after.
  EXPECT_EQ(bridge - deferred.begin(), 11);
  // The distance to the end counts the bridge itself: it is the first of the twenty services, and
  // four steps follow them.
  EXPECT_EQ(deferred.end() - bridge, 20 + 4);
  EXPECT_EQ(deferred.back(), "browser state pruning");
  EXPECT_EQ(std::ranges::count_if(launchEntries(), &LaunchEntry::optionalSubsystem), 1);
}

TEST(LaunchSequence, BoundEntriesRunInTheirOrderPhaseByPhase) {
  RecordedLaunch launch;
  const auto owner = std::make_shared<int>();
  launch.sequence.runEarly();
  EXPECT_EQ(launch.ran, namesOf(LaunchPhase::early));
  launch.sequence.runFinished(owner);
  EXPECT_TRUE(launch.sequence.finished.get());
  // The counts of the first two phases add up to what ran, so no deferred step has run yet.
  EXPECT_EQ(launch.ran.size(), namesOf(LaunchPhase::early).size() + namesOf(LaunchPhase::finished).size());
  EXPECT_FALSE(launch.sequence.deferredDone.get()) << "the deferred start waits for the next turn";
  launch.queue.runUntilIdle();
  // `bound` was filled in table order, so equality proves both that nothing is missing and that
  // the order held.
  EXPECT_EQ(launch.ran, launch.bound);
  EXPECT_TRUE(launch.sequence.deferredDone.get());
}

TEST(LaunchSequence, UnboundEntriesAreSkippedAndNamedOnceByTheDeferredStart) {
  // One early entry, one finished entry and two deferred ones, to show that the single log line
  // gathers all phases.
  const std::set<std::string_view> unbound = {"core failure reports", "hitch monitor", "services provider",
                                              "credits wallet"};
  testing::LogCapture log;
  RecordedLaunch launch(unbound);
  const auto owner = std::make_shared<int>();
  launch.sequence.runEarly();
  launch.sequence.runFinished(owner);
  EXPECT_THAT(launchLines(log), IsEmpty());
  launch.queue.runUntilIdle();
  EXPECT_EQ(launch.ran, launch.bound);
  EXPECT_THAT(launchLines(log),
              ElementsAre("info not in this build: core failure reports, hitch monitor, services provider, "
                          "credits wallet"));
  EXPECT_THAT(launch.sequence.unboundNames(),
              ElementsAre("core failure reports", "hitch monitor", "services provider", "credits wallet"));
}

TEST(LaunchSequence, TheDeferredStartDoesNothingOnceItsOwnerIsGone) {
  testing::LogCapture log;
  // With "updater" unbound, a deferred start that did run would log it; the empty log below
  // therefore proves something.
  RecordedLaunch launch({"updater"});
  auto owner = std::make_shared<int>();
  launch.sequence.runFinished(owner);
  const std::vector<std::string_view> before = launch.ran;
  // Dropped after the deferred start was queued but before its turn.
  owner.reset();
  launch.queue.runUntilIdle();
  EXPECT_EQ(launch.ran, before);
  EXPECT_FALSE(launch.sequence.deferredDone.get());
  EXPECT_THAT(launchLines(log), IsEmpty());
}

TEST(LaunchSequence, SafeModeHoldsBackOnlyTheMCPServerBridge) {
  for (const bool safe_mode : {false, true}) {
    testing::LogCapture log;
    RecordedLaunch launch;
    const AppCrashSentinel sentinel(safe_mode);
    launch.sequence.setOptionalSubsystemGate(
        [&sentinel](std::string_view name) { return sentinel.allowsOptionalSubsystem(name); });
    const auto owner = std::make_shared<int>();
    // The early steps are not run here, so the expected names begin with the finished phase.
    launch.sequence.runFinished(owner);
    launch.queue.runUntilIdle();
    std::vector<std::string_view> expected = namesOf(LaunchPhase::finished);
    for (const std::string_view name : namesOf(LaunchPhase::deferred)) {
      if (!safe_mode || name != mcpServerBridgeEntry) expected.push_back(name);
    }
    EXPECT_EQ(launch.ran, expected) << safe_mode;
    if (safe_mode) {
      // The sequence logs nothing for a refused entry; this notice comes from the sentinel's
      // answer.
      EXPECT_THAT(launchLines(log), ElementsAre("notice Skipping optional subsystem in safe mode: MCP server bridge"));
    } else {
      EXPECT_THAT(launchLines(log), IsEmpty());
    }
  }
}

TEST(LaunchSequenceDeathTest, AnUnknownOrTwiceBoundNameIsAProgrammingError) {
  testing::ManualMainQueue queue;
  LaunchSequence sequence(queue);
  // The statement runs in a child process, so the abort leaves this one alive. The second argument
  // is looked for in what the child wrote to stderr.
  EXPECT_DEATH(sequence.bind("no such step", [] {}), "no such step");
  // Bound in this process, so the next child starts with the slot already filled.
  sequence.bind("updater", [] {});
  EXPECT_DEATH(sequence.bind("updater", [] {}), "updater");
}

}  // namespace
}  // namespace vorlix
