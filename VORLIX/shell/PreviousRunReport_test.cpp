/*
 * Exercises the report of earlier runs with a fake sentinel, recorded entries and fake
 * notifications, from the pure helpers up to the whole background path. The fixture's services()
 * builds working services whose lambdas write into the fixture's members, and the tests then
 * compare those members, the captured log and the delivered notices. Only the first test crosses
 * threads through the queue; the others call the steps directly on the test's own thread. The boot
 * time test also reads the real /proc/stat, so it needs a Linux system.
 */
#include "shell/PreviousRunReport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Defaults.h"
#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "platform/testing/FakeUserNotifications.h"
#include "shell/notifications/VORLIXNotificationCenter.h"
#include "terminal/windows/ProjectDirectory.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::FakeUserNotifications;
using testing::LogCapture;
using testing::ManualMainQueue;
using testing::TemporaryFolder;
using Report = AppCrashSentinel::Report;

// A fixed moment, so the launches placed around it do not depend on the clock.
const Date boot = Date::fromSecondsSince1970(1'800'000'000);

// The launch defaults to the boot moment itself, which is not earlier than the boot, so such a
// record is counted. The version follows the pid: record(2, ...) has version "1.2.2".
Report record(int pid, std::optional<std::string> reason, std::optional<Date> launched = boot) {
  Report made;
  made.pid = pid;
  made.version = "1.2." + std::to_string(pid);
  made.reason = std::move(reason);
  made.launchedAt = launched;
  return made;
}

// Other categories are dropped, so messages from the center or the queue cannot upset the exact
// comparisons.
std::vector<std::string> messagesOf(const LogCapture& log) {
  std::vector<std::string> messages;
  for (const auto& entry : log.entries()) {
    if (entry.category == "crash-sentinel") messages.push_back(entry.message);
  }
  return messages;
}

// A fake sentinel and a recording diagnostics log and uplink.
class PreviousRunReport : public ::testing::Test {
 protected:
  // attachDumps keeps its default, which returns the reports unchanged. The lambdas capture the
  // fixture, so boot_time is read when the services are used, not when they are made, and the
  // services must not outlive the test.
  PreviousRunServices services(std::vector<Report> reports, bool reportsOn = true) {
    PreviousRunServices made;
    made.bootTime = [this] { return boot_time; };
    made.takeUncleanReports = [reports] { return reports; };
    made.recordDiagnostics = [this](const AbnormalExitEntry& entry) { diagnostics.push_back(entry); };
    made.errorReportsEnabled = reportsOn;
    made.enqueueDraft = [this](const AbnormalExitEntry& entry, Date) { drafts.push_back(entry); };
    made.resumePendingUploads = [this] { ++resumes; };
    return made;
  }

  std::optional<Date> boot_time = boot;
  std::vector<AbnormalExitEntry> diagnostics;
  std::vector<AbnormalExitEntry> drafts;
  int resumes = 0;
  LogCapture log;
  ManualMainQueue queue;
  // The order of these members matters: defaults is built from folder and queue, and center from
  // defaults and queue, so each must be declared after what it uses.
  TemporaryFolder folder;
  Defaults defaults{folder.path(), queue};
  FakeUserNotifications notifications;
  VORLIXNotificationCenter center{defaults, queue};
};

TEST_F(PreviousRunReport, TwoEarlierRunsGiveTwoEntriesAndDraftsButOneNoticeOfTheLater) {
  // The background path finds its center through shared(), so the fixture's center must be
  // installed before the queue runs.
  VORLIXNotificationCenter::install(&center);
  Report later = record(2, std::nullopt);
  // Set on the later record only, so its line in the body also proves which record the notice was
  // made from.
  later.reportPath = "/tmp/crash.txt";
  reportPreviousAbnormalExits(services({record(1, "SIGSEGV"), later}), queue);
  // Runs the queue until the notice arrives. Collecting has finished by then, so the vectors its
  // thread filled can be read below without a race.
  ASSERT_TRUE(queue.runUntil([&] { return !notifications.added.empty(); }));
  VORLIXNotificationCenter::install(nullptr);

  EXPECT_EQ(diagnostics.size(), 2u);
  EXPECT_EQ(drafts.size(), 2u);
  // Pending uploads are resumed once for the whole collection, not once per record.
  EXPECT_EQ(resumes, 1);
  ASSERT_EQ(notifications.added.size(), 1u);
  const NotificationRequest& notice = notifications.added[0];
  EXPECT_TRUE(notice.identifier.starts_with("VORLIX."));
  EXPECT_EQ(notice.content.title, "VORLIX recovered from a crash");
  // The record has no reason, so the summary gives the launch time instead.
  EXPECT_EQ(notice.content.body,
            "The session started " + boot.iso8601() + " ended unexpectedly.\nReport: /tmp/crash.txt");
  EXPECT_EQ(notice.content.category, "VORLIX.crash");
  EXPECT_TRUE(notice.content.defaultSound);
  EXPECT_TRUE(center.permissionRequested);
  // The log names both runs although only the later one has a notice.
  EXPECT_THAT(messagesOf(log), ElementsAre("Previous run (pid 1, version 1.2.1) exited abnormally: SIGSEGV",
                                           "Previous run (pid 2, version 1.2.2) exited abnormally: cause unknown"));
}

TEST_F(PreviousRunReport, RunsCutShortByARestartAreLeftOutUnlessTheyGaveAReason) {
  // One minute either side of the boot, to reach both results of the comparison.
  const Date before = Date::fromSecondsSince1970(boot.secondsSince1970() - 60);
  const Date after = Date::fromSecondsSince1970(boot.secondsSince1970() + 60);
  const struct {
    Report report;
    std::optional<Date> bootTime;
    bool counted;
  } cases[] = {
      {record(1, std::nullopt, before), boot, false},
      {record(2, "killed", before), boot, true},
      {record(3, std::nullopt, after), boot, true},
      {record(4, std::nullopt, std::nullopt), boot, true},
      {record(5, std::nullopt, before), std::nullopt, true},
  };
  // Each row reaches a different way out: dropped as older than the boot, kept for its reason,
  // kept as launched after the boot, kept without a launch time, kept without a boot time.
  for (const auto& [report, bootTime, counted] : cases) {
    EXPECT_EQ(isCountedAbnormalExit(report, bootTime), counted) << report.pid;
  }
  // Only the dropped run leaves a message; the counted ones return without logging.
  EXPECT_THAT(messagesOf(log),
              ElementsAre("Previous run (pid 1) was still running when the system restarted; not a crash"));

  // With no boot time, two launches from before the restart are both kept, this time through the
  // whole collecting step.
  boot_time = std::nullopt;
  EXPECT_EQ(collectAbnormalExits(services({record(6, std::nullopt, before), record(7, std::nullopt, before)})).size(),
            2u);
}

TEST_F(PreviousRunReport, AnEntryHasTheKindContextAndMessageOfItsRecord) {
  Report native = record(1, std::nullopt);
  native.nativeFrame = "nimbrel_surface_draw+12";
  native.nativeBinaryUUID = "ABC";
  native.nativeAppFrames = {"draw", "render", "main"};
  Report windowed = record(2, "boom");
  windowed.reachedUsableWindow = true;
  // With the window flag set as well, the native row proves that the frame decides the kind. The
  // flag is cleared after the loop to show that the kind does not change.
  native.reachedUsableWindow = true;
  Report early = record(3, std::nullopt);
  const struct {
    Report report;
    std::string kind;
    std::string message;
    std::vector<std::pair<std::string, std::string>> context;
  } cases[] = {
      {native, "native_crash", "The previous run ended without quitting.",
       {{"crashed_version", "1.2.1"}, {"frame", "nimbrel_surface_draw+12"}, {"binary_uuid", "ABC"},
        {"frames", "draw < render < main"}}},
      {windowed, "abnormal_exit", "boom", {{"crashed_version", "1.2.2"}}},
      {early, "abnormal_exit_before_window", "The previous run ended without quitting.", {{"crashed_version", "1.2.3"}}},
  };
  // The contexts are compared as ordered lists, so the order in which AbnormalExitEntry::of adds
  // its pairs is part of what is checked.
  for (const auto& [report, kind, message, context] : cases) {
    const AbnormalExitEntry entry = AbnormalExitEntry::of(report);
    EXPECT_EQ(entry.kind, kind);
    EXPECT_EQ(entry.message, message);
    EXPECT_EQ(entry.context, context);
  }
  native.reachedUsableWindow = false;
  EXPECT_EQ(AbnormalExitEntry::of(native).kind, "native_crash");
}

TEST_F(PreviousRunReport, ALongReasonIsCutInTheEntriesAndWholeInTheLogAndTheNotice) {
  // 500 characters over messageLimit, so the cut shows in both the diagnostics entry and the
  // draft.
  const std::string reason(4500, 'x');
  std::vector<Report> kept = collectAbnormalExits(services({record(1, reason, std::nullopt)}));
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(diagnostics[0].message, reason.substr(0, 4000));
  ASSERT_EQ(drafts.size(), 1u);
  EXPECT_EQ(drafts[0].message.size(), 4000u);
  // The kept records come back uncut, so the notice and the log carry all 4500 characters. Without
  // a launch time the summary uses its other wording.
  showRecoveryNotice(kept, center);
  ASSERT_EQ(notifications.added.size(), 1u);
  EXPECT_EQ(notifications.added[0].content.body, "A previous session ended unexpectedly: " + reason);
  EXPECT_THAT(messagesOf(log), ElementsAre("Previous run (pid 1, version 1.2.1) exited abnormally: " + reason));
}

TEST_F(PreviousRunReport, WithReportsOffNothingIsQueuedForUploadAndTheNoticeStillShows) {
  // The diagnostics entry does not depend on the setting; only the draft and the resuming do.
  PreviousRunServices off = services({record(1, "boom")}, false);
  showRecoveryNotice(collectAbnormalExits(off), center);
  EXPECT_EQ(diagnostics.size(), 1u);
  EXPECT_THAT(drafts, IsEmpty());
  EXPECT_EQ(resumes, 0);
  EXPECT_EQ(notifications.added.size(), 1u);

  // Under the test host nothing is uploaded either; with reports on, what
  // an earlier run left is sent even when no record is kept.
  PreviousRunServices hosted = services({record(2, "boom")});
  // Reports are on here, so the test host flag alone must hold the uploads back.
  hosted.underTestHost = true;
  (void)collectAbnormalExits(hosted);
  EXPECT_THAT(drafts, IsEmpty());
  EXPECT_EQ(resumes, 0);
  (void)collectAbnormalExits(services({}));
  // The first resume of this test: the two earlier collections left the count at 0.
  EXPECT_EQ(resumes, 1);
}

TEST_F(PreviousRunReport, TheNoticeIsGroupedUnderTheCurrentProjectOrNone) {
  // No project directory is installed by this test yet, so the notice falls into the group for no
  // project and carries no project keys.
  showRecoveryNotice({record(1, "boom")}, center);
  ASSERT_EQ(notifications.added.size(), 1u);
  const NotificationContent& loose = notifications.added[0].content;
  EXPECT_EQ(loose.threadIdentifier, "vorlix.project.none");
  EXPECT_EQ(loose.summaryArgument, "");
  EXPECT_FALSE(loose.userInfo.contains("vorlix.projectId"));
  EXPECT_FALSE(loose.userInfo.contains("vorlix.projectName"));
  EXPECT_FALSE(loose.userInfo.contains("vorlix.kind"));

  // Answers with one fixed project, whose id and name the second notice must show.
  struct Current final : ProjectDirectory {
    std::optional<UUID> currentProjectId() const override { return project.id; }
    std::optional<TerminalProject> currentProject() const override { return project; }
    TerminalProject project{.id = UUID(), .name = "App"};
  } current;
  ProjectDirectory::install(&current);
  showRecoveryNotice({record(1, "boom")}, center);
  // Uninstalled before the local object goes out of scope, so no pointer to it stays behind.
  ProjectDirectory::install(nullptr);
  // Index 1 is the second notice; the first is still in the list.
  const NotificationContent& grouped = notifications.added[1].content;
  EXPECT_EQ(grouped.threadIdentifier, "vorlix.project." + current.project.id.string());
  EXPECT_EQ(grouped.summaryArgument, "App");
  EXPECT_EQ(grouped.userInfo.get<std::string>("vorlix.projectName"), "App");
}

TEST_F(PreviousRunReport, WithoutTheSentinelNothingIsReportedAndTheSkipIsSaidOnce) {
  PreviousRunServices absent = services({});
  // Replaces the fixture's sentinel with one that reports itself unavailable, which takes the
  // early return before anything is recorded.
  absent.takeUncleanReports = [] { return std::unexpected(AppCrashSentinel::Unavailable::notInThisBuild); };
  EXPECT_THAT(collectAbnormalExits(absent), IsEmpty());
  EXPECT_THAT(collectAbnormalExits(absent), IsEmpty());
  EXPECT_THAT(diagnostics, IsEmpty());
  // Once per process, which an earlier test may have used.
  EXPECT_LE(messagesOf(log).size(), 1u);
}

// The rows cover a btime line between others, one at the end without a newline, zero, a negative
// value, a value that is no number, a missing line and empty text.
TEST(BootTime, IsTheBtimeLineOfProcStat) {
  const struct {
    std::string text;
    std::optional<double> seconds;
  } cases[] = {
      {"cpu  1 2 3\nbtime 1766200000\nprocesses 5\n", 1766200000},
      {"btime 42", 42},
      {"cpu 1\nbtime 0\n", std::nullopt},
      {"cpu 1\nbtime -5\n", std::nullopt},
      {"cpu 1\nbtime x\n", std::nullopt},
      {"cpu 1\nprocesses 5\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, seconds] : cases) {
    const std::optional<Date> parsed = bootTimeFromProcStat(text);
    // Compared as optional seconds, so a missing date and a wrong one both fail, with the text
    // printed.
    EXPECT_EQ(parsed ? std::optional(parsed->secondsSince1970()) : std::nullopt, seconds) << text;
  }
  // This computer's, with the kernel's own answer beside it.
  const std::optional<Date> own = systemBootTime();
  ASSERT_TRUE(own.has_value());
  // The real value differs by computer, so only its being in the past is checked.
  EXPECT_LT(*own, Date::now());
}

}  // namespace
}  // namespace vorlix
