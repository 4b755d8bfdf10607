/*
 * Drives the shell-integration offer and the agent-sidebar relay through a real installer and
 * lifecycle, with the windows, the main queue, the clock and the user's answers under the test's
 * control. A test shapes the home folder, SHELL or the clock, starts a run with newRun(), makes a
 * window key and looks at the sheets asked so far. Home folder, defaults and asked questions
 * belong to the fixture and outlive a run, so a second newRun() acts like a relaunch for the same
 * user. A sheet has to be answered before the next newRun(), which destroys the installer that
 * showed it.
 */
#include "terminal/addons/TerminalCoreLifecycleNotices.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "platform/testing/FakeWindowSystem.h"
#include "platform/testing/ScriptedInteraction.h"

namespace vorlix {
namespace {

using ::testing::IsEmpty;
using ::testing::SizeIs;
using Response = ShellIntegrationInstaller::Response;
using testing::writeFile;

// Seconds since 1970. Whole numbers of this size are exact in a double, so start_seconds + 7 * day
// can be compared for equality, and one second less is a distinct moment.
constexpr double start_seconds = 1'777'627'800;
constexpr double day = 86'400;

// One run of the application: its lifecycle over an installer of the
// shared home and defaults.
struct AppRun {
  // The clock captures `now` by reference: assigning the fixture's `now` moves the time of a run
  // already started, and the variable has to outlive the run.
  AppRun(const Environment& environment, const std::filesystem::path& resources, Defaults& defaults,
      NotificationCenter& center, MainQueue& queue, const double& now)
      : installer(environment, resources, defaults, [&now] { return Date::fromSecondsSince1970(now); }),
        lifecycle(installer, center, queue) {}

  // Declared before the lifecycle, which keeps a reference to it: built first and destroyed last.
  ShellIntegrationInstaller installer;
  TerminalCoreLifecycleNotices lifecycle;
};

struct TerminalCoreLifecycleNoticesTest : ::testing::Test {
  TerminalCoreLifecycleNoticesTest() {
    std::filesystem::create_directories(home());
    // Each shell gets its script, so a missing resource cannot be why an offer is withheld.
    for (const auto shell : {ShellIntegrationInstaller::Shell::zsh, ShellIntegrationInstaller::Shell::bash,
                             ShellIntegrationInstaller::Shell::fish}) {
      const std::filesystem::path script = resources() / ShellIntegrationInstaller::scriptPath(shell);
      std::filesystem::create_directories(script.parent_path());
      writeFile(script, "# integration\n");
    }
    Interaction::install(interaction);
    setShell("/bin/zsh");
  }

  // Every offer still up is answered while its installer lives.
  void TearDown() override {
    while (interaction.answerSheet(SheetQuestion::noButton)) queue.runUntilIdle();
  }

  std::filesystem::path home() const { return folder.path() / "home"; }
  std::filesystem::path resources() const { return folder.path() / "share" / "nimbrel"; }
  // Erasing first keeps two cases apart: none leaves SHELL unset, while "" sets it to an empty
  // value.
  void setShell(std::optional<std::string> shell) {
    environment.variables.erase("SHELL");
    if (shell) environment.variables["SHELL"] = *shell;
  }
  // emplace destroys the previous run before it builds the new one, so a reference from an earlier
  // newRun() must not be used for the old run any more.
  AppRun& newRun() { return run.emplace(environment, resources(), defaults, center, queue, now); }

  // The window becomes key and the queue runs: the offers made so far.
  std::size_t becomeKey(AppRun& current, PlatformWindow& window) {
    current.lifecycle.windowDidBecomeKey(window);
    queue.runUntilIdle();
    return offersMade();
  }
  // A running total over the whole test, answered sheets included. A count that stays at 1 after
  // another key window therefore means that nothing new was offered.
  std::size_t offersMade() const {
    return static_cast<std::size_t>(std::ranges::count(interaction.asked(), testing::ScriptedInteraction::Kind::sheet,
                                                       &testing::ScriptedInteraction::Question::kind));
  }

  // Members are built in this order, and the initialisers of `defaults` and `environment` already
  // need the folder's path.
  testing::TemporaryFolder folder;
  testing::ManualMainQueue queue;
  NotificationCenter center;
  Defaults defaults{folder.path() / "config", queue};
  // The account lookup yields no home, which leaves HOME, inside the temporary folder, as the only
  // one named here.
  Environment environment{.variables = {{"HOME", home().string()}},
                          .user = ::getuid(),
                          .accountHome = [](uid_t) { return std::optional<std::string>(); },
                          .temporaryRoot = folder.path() / "tmp"};
  double now = start_seconds;
  testing::FakePlatformWindow first;
  testing::FakePlatformWindow second;
  // Declared after the environment, defaults, centre, queue and clock it refers to, so that it is
  // destroyed before them.
  std::optional<AppRun> run;
  // Last: a sheet still up when it goes is answered to an installer alive.
  testing::ScriptedInteraction interaction;
};

TEST_F(TerminalCoreLifecycleNoticesTest, OnlySupportedShellsAreOffered) {
  const struct {
    std::optional<std::string> shell;
    bool offered;
  } cases[] = {
      {"/usr/local/bin/fish", true}, {"/bin/bash", true},  {"/bin/zsh", true},
      {"/bin/tcsh", false},          {"", false},          {std::nullopt, false},
  };
  for (const auto& c : cases) {
    setShell(c.shell);
    AppRun& current = newRun();
    // Taken per case because the total carries over: after fish it is 1, and bash has to raise it
    // to 2.
    const std::size_t before = offersMade();
    EXPECT_EQ(becomeKey(current, first) > before, c.offered) << c.shell.value_or("(unset)");
    EXPECT_EQ(current.lifecycle.didPromptShellIntegration(), c.offered) << c.shell.value_or("(unset)");
    if (c.offered) {
      ASSERT_TRUE(interaction.answerSheet(SheetQuestion::noButton));
    }
    // Lets the answer be dealt with before the next case replaces the installer.
    queue.runUntilIdle();
  }
}

TEST_F(TerminalCoreLifecycleNoticesTest, TheMarkerAnywhereInTheStartUpFileStopsTheOffer) {
  writeFile(home() / ".zshrc", "export A=1\n# VORLIX-shell-integration — added 2025-01-01T00:00:00Z\nalias x=y\n");
  AppRun& current = newRun();
  EXPECT_EQ(becomeKey(current, first), 0u);
  // The flag records an offer made, not a check done, so a withheld offer leaves it false.
  EXPECT_FALSE(current.lifecycle.didPromptShellIntegration()) << "the check runs again at the next key window";
}

// The two halves mirror each other: with the marker only in .bashrc the offer comes, with it only
// in .bash_profile it does not.
TEST_F(TerminalCoreLifecycleNoticesTest, ABashUserWithBothFilesIsCheckedInBashProfileOnly) {
  setShell("/bin/bash");
  writeFile(home() / ".bashrc", "# VORLIX-shell-integration\n");
  writeFile(home() / ".bash_profile", "export PATH=$PATH\n");
  EXPECT_EQ(becomeKey(newRun(), first), 1u);
  ASSERT_TRUE(interaction.answerSheet(SheetQuestion::noButton));
  queue.runUntilIdle();

  writeFile(home() / ".bash_profile", "# VORLIX-shell-integration\n");
  writeFile(home() / ".bashrc", "");
  // Still 1, the offer of the first run: the second run added none.
  EXPECT_EQ(becomeKey(newRun(), first), 1u) << "the marker in ~/.bash_profile stops it";
}

TEST_F(TerminalCoreLifecycleNoticesTest, TheFirstKeyWindowOfARunGetsTheOfferOnTheNextTurn) {
  AppRun& current = newRun();
  current.lifecycle.windowDidBecomeKey(first);
  // Set as soon as the offer is scheduled, before the sheet is up, so another window becoming key
  // in between finds it made.
  EXPECT_TRUE(current.lifecycle.didPromptShellIntegration());
  EXPECT_THAT(interaction.sheetsShown(), IsEmpty()) << "shown one turn later";
  queue.runUntilIdle();
  ASSERT_THAT(interaction.sheetsShown(), SizeIs(1));
  EXPECT_EQ(interaction.sheetsShown()[0].window, first.id());
  ASSERT_TRUE(interaction.answerSheet(SheetQuestion::noButton));
  queue.runUntilIdle();
  EXPECT_EQ(becomeKey(current, second), 1u) << "whatever the answer, no second offer in a run";
  EXPECT_EQ(becomeKey(current, first), 1u);
}

// The limit is exact: at start + 604,799 s the offer is still held, at start + 604,800 s it is
// made.
TEST_F(TerminalCoreLifecycleNoticesTest, NotNowHoldsTheOfferForSevenDaysAlsoInLaterRuns) {
  EXPECT_EQ(becomeKey(newRun(), first), 1u);
  ASSERT_TRUE(interaction.answerSheet(static_cast<int>(Response::notNow)));
  queue.runUntilIdle();
  EXPECT_EQ(defaults.doubleValue(ShellIntegrationInstaller::snoozeDefaultsKey), start_seconds + 7 * day);

  now = start_seconds + 7 * day - 1;
  AppRun& later = newRun();
  EXPECT_EQ(becomeKey(later, first), 1u);
  EXPECT_FALSE(later.lifecycle.didPromptShellIntegration());
  // The same run goes on: the offer held a second earlier did not use up its one chance, and the
  // clock follows `now`.
  now = start_seconds + 7 * day;
  EXPECT_EQ(becomeKey(later, second), 2u);
}

TEST_F(TerminalCoreLifecycleNoticesTest, ALegacyLineIsBroughtUpToDateBeforeTheCheck) {
  using Shell = ShellIntegrationInstaller::Shell;
  // The marker is there, so no offer is due; what is tested is that the check rewrites the old
  // source line and leaves the marker line as it was.
  writeFile(home() / ".zshrc", "# VORLIX-shell-integration\n" + ShellIntegrationInstaller::legacySourceLine(Shell::zsh) + "\n");
  EXPECT_EQ(becomeKey(newRun(), first), 0u);
  EXPECT_EQ(testing::readFile(home() / ".zshrc"),
            "# VORLIX-shell-integration\n" + ShellIntegrationInstaller::sourceLine(Shell::zsh) + "\n");
}

TEST_F(TerminalCoreLifecycleNoticesTest, OneAgentSidebarRequestIsRelayedOnceOneTurnLaterWithoutObject) {
  // The run is needed only for its lifecycle, which listens on the centre from construction on.
  newRun();
  std::vector<const void*> relayed;
  const ObserverToken token = center.addObserver(TerminalCoreLifecycleNotices::relayNotice, nullptr,
                                                 [&relayed](const Notification& notice) { relayed.push_back(notice.sender); });
  center.post(TerminalCoreLifecycleNotices::relayedNotice, &first, {{"prompt", std::string("why?")}});
  EXPECT_THAT(relayed, IsEmpty());
  queue.runUntilIdle();
  // One element shows that the notice came once; its null shows that the sender, `first`, was not
  // passed on.
  EXPECT_EQ(relayed, std::vector<const void*>{nullptr});
  center.removeObserver(token);
}

}  // namespace
}  // namespace vorlix
