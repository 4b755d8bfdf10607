/*
 * Feeds hand-made samples to a runtime and reads back its published values, the notices it posts,
 * the manifest and the event log. A job is told apart by its process group and start time, and a
 * sample whose group is the shell itself means that the job is over. Reports from the shell come
 * in separately, through recordCommandFinished with an exit code and nanoseconds, and some tests
 * mix both sources to show which of them ends a job. The wall clock is set to a fixed time, so
 * starts and durations can be compared exactly.
 */
#include "terminal/runtime/TabRuntime.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/testing/NotificationRecorder.h"
#include "terminal/manifest/SurfaceManifestStore.h"
#include "terminal/testing/RecordedEventLog.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;

constexpr std::int32_t shell = 100;

// The start comes before the argument line, in seconds since 1970. Memory, branch and environment
// keep their defaults, so a job sample reports zero bytes and no branch.
TabRuntimeUpdate job(std::int32_t group, std::optional<std::string> command, double cpu = 0,
                     std::optional<double> start = std::nullopt, std::optional<std::string> argv = std::nullopt) {
  return {.cpuPercent = cpu, .foregroundPid = group, .foregroundCommand = std::move(command),
          .foregroundArgv = std::move(argv), .foregroundStartTime = start};
}
// The group equals the shell's own pid, which is how a sample tells that no job holds the terminal
// any more.
TabRuntimeUpdate prompt() { return job(shell, "bash"); }

class TabRuntimeTest : public ::testing::Test, protected testing::RecordedEventLog {
 protected:
  // A whole number of seconds, so that a start computed as now minus 4 gives a duration of exactly
  // 4.
  TabRuntimeTest() { queue.setWallNow(std::chrono::system_clock::time_point(1'700'000'000s)); }

  // Gives none both for a surface without a manifest and for a missing key; the check also keeps
  // at() from throwing.
  std::optional<AgentJSONValue> manifestValue(const std::string& key) const {
    const std::optional<SurfaceManifestSnapshot> snapshot = SurfaceManifestStore::shared().snapshot(runtime.surfaceId);
    if (!snapshot || !snapshot->values.contains(key)) return std::nullopt;
    return snapshot->values.at(key);
  }
  double nowSeconds() const { return std::chrono::duration<double>(queue.wallNow().time_since_epoch()).count(); }

  // Declared before the runtime, so it is built first and destroyed after it.
  testing::NotificationRecorder posted{{TabRuntime::commandFinishedNotice}};
  TabRuntime runtime{shell, UUID()};
};

TEST_F(TabRuntimeTest, AnUpdateWithoutAForegroundGroupChangesOnlyStatsBranchAndEnvironment) {
  // At 0.5 % vim counts as idle. The next sample names no group, so its 40 % must not be held
  // against vim, and the idle flag has to survive it.
  runtime.apply(job(200, "vim", 0.5, 1000, "vim notes"));
  ASSERT_TRUE(runtime.foregroundLooksInteractiveIdle.get());
  runtime.apply({.cpuPercent = 40, .rss = 5 << 20, .gitBranch = "main", .venvLabel = "venv:env"});
  EXPECT_EQ(runtime.stats.cpuPercent.get(), 40);
  // 5 MiB is already a whole number of mebibytes, so it is stored unrounded.
  EXPECT_EQ(runtime.stats.rss.get(), 5u << 20);
  EXPECT_EQ(runtime.gitBranch.get(), "main");
  EXPECT_EQ(runtime.venvLabel.get(), "venv:env");
  EXPECT_EQ(runtime.foregroundPid.get(), 200);
  EXPECT_EQ(runtime.foregroundArgv.get(), "vim notes");
  EXPECT_TRUE(runtime.foregroundLooksInteractiveIdle.get());
  EXPECT_EQ(manifestValue("branch"), AgentJSONValue::string("main"));

  // A branch that goes writes nothing over the last one told.
  runtime.apply({});
  EXPECT_EQ(runtime.gitBranch.get(), std::nullopt);
  EXPECT_EQ(manifestValue("branch"), AgentJSONValue::string("main"));
}

// The threshold has two levels. A listed program becomes idle below 1.5 %, but once idle in a
// group it stays so below 5 % in that same group. So 3 % gives idle after 0.2 % and busy after 20
// %, and a new group starts again at the lower level.
TEST_F(TabRuntimeTest, AnInteractiveProgramIsIdleOnlyBelowItsThreshold) {
  const struct {
    const char* name;
    std::vector<TabRuntimeUpdate> before;
    TabRuntimeUpdate update;
    bool idle;
  } cases[] = {
      {"vim at 3 % when it was busy", {job(200, "vim", 20)}, job(200, "vim", 3), false},
      {"vim at 3 % when it was idle in the same group", {job(200, "vim", 0.2)}, job(200, "vim", 3), true},
      {"the same group up to 5 %", {job(200, "vim", 0.2)}, job(200, "vim", 5), false},
      {"another group at 3 %", {job(200, "vim", 0.2)}, job(201, "vim", 3), false},
      {"letter case does not matter", {}, job(200, "VIM", 0.1), true},
      {"a suffix is another program", {}, job(200, "vim9", 0.1), false},
      {"exactly 1.5 %", {}, job(200, "htop", 1.5), false},
      {"just under 1.5 %", {}, job(200, "htop", 1.4), true},
      {"no command name", {}, job(200, std::nullopt, 0), false},
      {"not interactive", {}, job(200, "make", 0), false},
  };
  for (const auto& c : cases) {
    // A new runtime for each row, because the verdict depends on the samples applied before it.
    TabRuntime fresh(shell, UUID());
    for (const TabRuntimeUpdate& update : c.before) fresh.apply(update);
    fresh.apply(c.update);
    EXPECT_EQ(fresh.foregroundLooksInteractiveIdle.get(), c.idle) << c.name;
  }
}

TEST_F(TabRuntimeTest, AJobSeenWithoutAStartTimeStartsNowAndStaysTheSameJob) {
  runtime.apply(job(200, "make", 50, std::nullopt, "make all"));
  const Date started = Date::fromSecondsSince1970(nowSeconds());
  EXPECT_EQ(runtime.foregroundStartedAt.get(), started);
  // The exit code serves as a marker: a new job would clear it, so finding 2 after the next sample
  // proves that the job was taken for the same one. The duration of 0 means that none was
  // measured.
  runtime.recordCommandFinished(2, 0);
  ASSERT_EQ(runtime.lastExitCode.get(), 2);
  queue.advance(3s);
  runtime.apply(job(200, "make", 50, std::nullopt, "make all"));
  // Not new: the reported exit code stays and the start is not renewed.
  EXPECT_EQ(runtime.lastExitCode.get(), 2);
  // The first sample without a start got the current time. The second belongs to a known job and
  // gets no such substitute, so the start is now empty.
  EXPECT_EQ(runtime.foregroundStartedAt.get(), std::nullopt);
}

// Process ids can be reused, so the group alone does not identify a job. The repeat with start
// 1000 keeps exit code 1; start 1010 in the same group 200 drops it and takes the new start.
TEST_F(TabRuntimeTest, TheSameGroupWithANewStartTimeIsANewJob) {
  runtime.apply(job(200, "make", 0, 1000, "make"));
  EXPECT_EQ(runtime.foregroundStartedAt.get(), Date::fromSecondsSince1970(1000));
  runtime.recordCommandFinished(1, 5'000'000'000);
  runtime.apply(job(200, "make", 0, 1000, "make"));
  EXPECT_EQ(runtime.lastExitCode.get(), 1);
  runtime.apply(job(200, "make", 0, 1010, "make"));
  EXPECT_EQ(runtime.lastExitCode.get(), std::nullopt);
  EXPECT_EQ(runtime.foregroundStartedAt.get(), Date::fromSecondsSince1970(1010));
}

TEST_F(TabRuntimeTest, TheShellBackInfersTheEndOnlyOfAJobItDidNotReport) {
  // Started 4 s before now, not reported: the end is inferred.
  runtime.apply(job(200, "sleep", 0, nowSeconds() - 4, "sleep 4"));
  // The shell's return ends the job without a report. The duration is now minus the start, 4 s,
  // and the exit code stays empty because a sample cannot know it.
  runtime.apply(prompt());
  ASSERT_EQ(posted.posted().size(), 1u);
  EXPECT_EQ(posted.posted()[0].userInfo.get<std::string>("command"), "sleep 4");
  EXPECT_EQ(posted.posted()[0].userInfo.get<double>("duration"), 4);
  EXPECT_EQ(runtime.lastCommand.get(), "sleep 4");
  EXPECT_EQ(runtime.lastDuration.get(), 4);
  EXPECT_EQ(runtime.lastExitCode.get(), std::nullopt);
  EXPECT_EQ(runtime.foregroundPid.get(), std::nullopt);
  EXPECT_EQ(runtime.foregroundArgv.get(), std::nullopt);
  // An inferred end posts a notice but writes no event; the log gets its record from the shell's
  // own report.
  EXPECT_TRUE(events().empty());
  posted.clear();

  // Reported by the shell: one notice, none more when the shell is back.
  runtime.apply(job(201, "sleep", 0, nowSeconds() - 2, "sleep 2"));
  // The report already posts the notice, so the prompt that follows must not announce the same job
  // a second time.
  runtime.recordCommandFinished(0, 2'000'000'000);
  EXPECT_EQ(posted.posted().size(), 1u);
  runtime.apply(prompt());
  EXPECT_EQ(posted.posted().size(), 1u);
  posted.clear();

  // Never read its start: nothing inferred.
  runtime.apply(job(202, std::nullopt));
  runtime.apply(prompt());
  EXPECT_TRUE(posted.posted().empty());
}

// An exit code is stored even with no job known, but without a duration and a command there is
// nothing to announce, and the runtime is not marked dirty.
TEST_F(TabRuntimeTest, AReportWithoutDurationOrCommandPostsAndLogsNothing) {
  runtime.recordCommandFinished(0, 0);
  EXPECT_EQ(runtime.lastExitCode.get(), 0);
  EXPECT_EQ(runtime.lastDuration.get(), std::nullopt);
  EXPECT_FALSE(runtime.isDirty.get());
  EXPECT_TRUE(posted.posted().empty());
  EXPECT_TRUE(events().empty());

  // A later report without a duration keeps the one before.
  runtime.apply(job(200, "false", 0, 1000, "false"));
  // 1,500,000,000 ns are stored as 1.5 s. The second report carries 0, which leaves that value in
  // place instead of overwriting it with zero.
  runtime.recordCommandFinished(1, 1'500'000'000);
  runtime.recordCommandFinished(1, 0);
  EXPECT_EQ(runtime.lastDuration.get(), 1.5);
  EXPECT_TRUE(runtime.isDirty.get());
  runtime.clearUnread();
  EXPECT_FALSE(runtime.isDirty.get());
}

TEST_F(TabRuntimeTest, ALongCommandIsLoggedCutAndPostedWhole) {
  // Five characters and 595 more make 600, well over the 512 that the log keeps.
  const std::string command = "echo " + std::string(595, 'x');
  ASSERT_EQ(command.size(), 600u);
  runtime.apply(job(200, "echo", 0, 1000, command));
  runtime.recordCommandFinished(3, 2'000'000'000);
  ASSERT_EQ(posted.posted().size(), 1u);
  EXPECT_EQ(posted.posted()[0].userInfo.get<std::string>("command"), command);
  EXPECT_EQ(posted.posted()[0].sender, &runtime);
  const std::vector<TerminalEventRecord> logged = events();
  ASSERT_EQ(logged.size(), 1u);
  // The record holds the first 512 characters and the duration in seconds, 2 for 2,000,000,000 ns,
  // while the notice above carried all 600.
  EXPECT_EQ(logged[0], (TerminalEventRecord{"command.finished",
                                            {.tab = std::nullopt, .surface = runtime.surfaceId},
                                            TerminalEventLog::Payload{
                                                {"command", AgentJSONValue::string(command.substr(0, 512))},
                                                {"exit_code", AgentJSONValue::number(3)},
                                                {"duration_s", AgentJSONValue::number(2)}}}));
}

// The rows sit at the rounding edges. 0.05 % becomes 0.5 tenths and rounds up to 0.1, while 0.04 %
// goes to 0. One byte short of a mebibyte is stored as 0, and 2,097,153 loses its single extra
// byte.
TEST_F(TabRuntimeTest, StatsAreStoredToOneDecimalAndWholeMebibytes) {
  const struct {
    double cpu;
    std::uint64_t rss;
    double storedCpu;
    std::uint64_t storedRss;
  } cases[] = {{12.34, 3'500'000, 12.3, 3'145'728}, {0.05, 1'048'575, 0.1, 0}, {999, 1 << 20, 999, 1 << 20},
               {0.04, 0, 0, 0}, {12.35, 2'097'153, 12.4, 2'097'152}};
  for (const auto& c : cases) {
    TabRuntimeStats stats;
    stats.update(c.cpu, c.rss);
    EXPECT_DOUBLE_EQ(stats.cpuPercent.get(), c.storedCpu) << c.cpu;
    EXPECT_EQ(stats.rss.get(), c.storedRss) << c.rss;
  }
}

TEST_F(TabRuntimeTest, AChangedActivityIsWrittenAndLoggedAndANewReasonAloneIsNot) {
  int changes = 0;
  const Connection counted = runtime.changed.connect([&] { ++changes; });
  runtime.setAgentActivity(AgentActivityState::waitingInput, "asks a question");
  EXPECT_EQ(manifestValue("activity"), AgentJSONValue::string("waiting"));
  EXPECT_EQ(events(), (std::vector<TerminalEventRecord>{
                          {"activity.changed",
                           {.tab = std::nullopt, .surface = runtime.surfaceId},
                           TerminalEventLog::Payload{{"state", AgentJSONValue::string("waiting")}}}}));
  // The state and the reason both changed, and each gives its own signal.
  EXPECT_EQ(changes, 2);

  // Takes the value out of the manifest, so that a second write of the same state would show up
  // below.
  SurfaceManifestStore::shared().clear(runtime.surfaceId, "activity", SurfaceManifestSource::derived);
  runtime.setAgentActivity(AgentActivityState::waitingInput, "asks another");
  EXPECT_EQ(runtime.agentActivityReason.get(), "asks another");
  EXPECT_EQ(manifestValue("activity"), std::nullopt);
  events();  // the clear's own record
  runtime.setAgentActivity(AgentActivityState::waitingInput, "asks another");
  // The new reason added one signal, from 2 to 3, and the exact repeat added none.
  EXPECT_EQ(changes, 3);
  EXPECT_TRUE(events().empty());
}

}  // namespace
}  // namespace vorlix
