/*
 * Runs the installer against a temporary home and resources folder, with a clock the tests set by
 * hand and scripted dialogs in place of real ones. A typical test writes a start-up file, starts
 * an offer, which stops at its sheet, answers by button index and then compares the file, the
 * dialogs and the stored snooze date. Nothing moves between those steps unless the manual queue is
 * run, which the fixture's helpers do. Expected file contents are compared byte for byte, line
 * breaks included.
 */
#include "terminal/addons/ShellIntegrationInstaller.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "platform/testing/ScriptedInteraction.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using Shell = ShellIntegrationInstaller::Shell;
using Kind = testing::ScriptedInteraction::Kind;
using testing::readFile;
using testing::writeFile;

// 2026-05-01T09:30:00Z.
constexpr double now_seconds = 1'777'627'800;
// Must name the same instant as now_seconds, since the marker line written under that clock is
// compared with it.
constexpr std::string_view now_text = "2026-05-01T09:30:00Z";
// 24 * 60 * 60 seconds, kept apart from the installer's own constant so that the snooze lengths
// are checked independently.
constexpr double day = 86'400;
constexpr WindowId window{42};

// Spelled out in full rather than taken from sourceLine, so that a change to the generated text
// shows up as a failure.
const std::string zsh_line =
    "[ -n \"$NIMBREL_RESOURCES_DIR\" ] && source \"$NIMBREL_RESOURCES_DIR/shell-integration/zsh/nimbrel-integration\"";
const std::string marker_line = "# VORLIX-shell-integration — added " + std::string(now_text);

// Members are built in the order declared and destroyed in reverse, and later ones use earlier
// ones: the defaults need the folder and the queue, the environment needs the folder through
// home().
struct ShellIntegrationInstallerTest : ::testing::Test {
  ShellIntegrationInstallerTest() {
    std::filesystem::create_directories(home());
    // Every shell gets a script, so hasScript holds unless a test removes one.
    for (const Shell shell : {Shell::zsh, Shell::bash, Shell::fish}) {
      const std::filesystem::path script = resources() / ShellIntegrationInstaller::scriptPath(shell);
      std::filesystem::create_directories(script.parent_path());
      writeFile(script, "# integration\n");
    }
    // The installer reaches its dialogs through Interaction::shared(), so the scripted one has to
    // be in place before any offer runs.
    Interaction::install(interaction);
  }

  std::filesystem::path home() const { return folder.path() / "home"; }
  std::filesystem::path resources() const { return folder.path() / "share" / "nimbrel"; }

  // Each call replaces the installer made before, so a reference from an earlier call is dead
  // afterwards, and an offer still waiting on it must be answered first. The folder and the
  // defaults carry over.
  ShellIntegrationInstaller& installer(std::optional<std::string> shell = "/usr/bin/zsh") {
    // Erased first so that nullopt means SHELL is unset, which is a different case from an empty
    // value.
    environment.variables.erase("SHELL");
    if (shell) environment.variables["SHELL"] = *shell;
    // The clock reads `now` at each call, so a test can move time under an installer it already
    // holds.
    made.emplace(environment, resources(), defaults, [this] { return Date::fromSecondsSince1970(now); });
    return *made;
  }

  // Runs the offer until it waits for an answer, or has ended.
  TaskHandle<void> offer(ShellIntegrationInstaller& installer) {
    // Tests that look only at the effects drop the returned handle; the offer carries on without
    // it.
    TaskHandle<void> handle = spawn(installer.offer(window), TaskContext(queue));
    queue.runUntilIdle();
    return handle;
  }
  void answer(int button) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(interaction.answerSheet(button));
    // Lets the waiting offer resume, act on the answer and finish before the test looks at the
    // results.
    queue.runUntilIdle();
  }
  // Reads the raw stored value, so that no snooze at all can be told from a snooze date of zero.
  std::optional<double> snoozedUntil() const {
    const std::optional<DefaultsValue> stored = defaults.object(ShellIntegrationInstaller::snoozeDefaultsKey);
    return stored && stored->get<double>() != nullptr ? std::optional(*stored->get<double>()) : std::nullopt;
  }

  testing::TemporaryFolder folder;
  testing::ManualMainQueue queue;
  testing::LogCapture log;
  Defaults defaults{folder.path() / "config", queue};
  // accountHome yields nothing, so once HOME is erased there is no home folder at all and the real
  // account's home can't step in.
  Environment environment{.variables = {{"HOME", home().string()}},
                          .user = ::getuid(),
                          .accountHome = [](uid_t) { return std::optional<std::string>(); },
                          .temporaryRoot = folder.path() / "tmp"};
  double now = now_seconds;
  // Empty until installer() is called, and refilled by each call.
  std::optional<ShellIntegrationInstaller> made;
  // Last: a sheet still up when it goes is answered to an installer alive.
  testing::ScriptedInteraction interaction;
};

// "zsh5" and "Zsh" rule out matching by prefix or without regard to case, a bare "zsh" shows that
// no folder is needed, and empty and unset both detect nothing.
TEST_F(ShellIntegrationInstallerTest, TheShellIsTheLastComponentOfShellMatchedExactly) {
  const struct {
    std::optional<std::string> shell;
    std::optional<Shell> detected;
  } cases[] = {
      {"/usr/bin/zsh", Shell::zsh},         {"/bin/bash", Shell::bash},
      {"/usr/local/bin/fish", Shell::fish}, {"zsh", Shell::zsh},
      {"/bin/zsh5", std::nullopt},          {"/bin/tcsh", std::nullopt},
      {"/usr/bin/Zsh", std::nullopt},       {"", std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(installer(c.shell).detectShell(), c.detected) << c.shell.value_or("(unset)");
  }
}

// The current lines carry a guard in the shell's own syntax and the legacy ones carry none, though
// both lead to the same script path.
TEST_F(ShellIntegrationInstallerTest, EachShellSourcesItsScriptBehindTheResourcesGuard) {
  const struct {
    Shell shell;
    std::string line;
    std::string legacy;
  } cases[] = {
      {Shell::zsh, zsh_line, "source \"$VORLIX_RESOURCES_DIR/shell-integration/zsh/nimbrel-integration\""},
      {Shell::bash,
       "[ -n \"$NIMBREL_RESOURCES_DIR\" ] && source \"$NIMBREL_RESOURCES_DIR/shell-integration/bash/nimbrel.bash\"",
       "source \"$VORLIX_RESOURCES_DIR/shell-integration/bash/nimbrel.bash\""},
      {Shell::fish,
       "test -n \"$NIMBREL_RESOURCES_DIR\"; and source "
       "\"$NIMBREL_RESOURCES_DIR/shell-integration/fish/vendor_conf.d/nimbrel-shell-integration.fish\"",
       "source \"$VORLIX_RESOURCES_DIR/shell-integration/fish/vendor_conf.d/nimbrel-shell-integration.fish\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShellIntegrationInstaller::sourceLine(c.shell), c.line);
    EXPECT_EQ(ShellIntegrationInstaller::legacySourceLine(c.shell), c.legacy);
  }
}

TEST_F(ShellIntegrationInstallerTest, BashWritesToItsProfileWhenThereIsOneElseItsRcFile) {
  ShellIntegrationInstaller& bash = installer("/bin/bash");
  EXPECT_EQ(bash.install(Shell::bash), home() / ".bashrc") << "with neither file a new .bashrc";
  EXPECT_EQ(readFile(home() / ".bashrc"),
            "\n\n" + marker_line + "\n" + ShellIntegrationInstaller::sourceLine(Shell::bash) + "\n");

  // The first install left the marker in .bashrc. Starting again from plain text makes the check
  // that it stays untouched exact.
  std::filesystem::remove(home() / ".bashrc");
  writeFile(home() / ".bashrc", "alias l=ls\n");
  writeFile(home() / ".bash_profile", ". ~/.bashrc\n");
  // With both files present the profile wins, and .bashrc is not written as well.
  EXPECT_EQ(bash.install(Shell::bash), home() / ".bash_profile");
  EXPECT_EQ(readFile(home() / ".bashrc"), "alias l=ls\n");
  EXPECT_THAT(readFile(home() / ".bash_profile").value_or(""), HasSubstr(marker_line));
}

// A missing file and an empty one both start as empty text: one line break to end it, one for the
// empty line. "export A=1" gains its missing break and so ends up the same as "export A=1\n",
// while a file already ending in an empty line keeps that one and gets another.
TEST_F(ShellIntegrationInstallerTest, TheLinesFollowAnEmptyLineAfterTheOldTextEndedWithALineBreak) {
  const struct {
    std::optional<std::string> old;
    std::string written;
  } cases[] = {
      {std::nullopt, "\n\n" + marker_line + "\n" + zsh_line + "\n"},
      {"", "\n\n" + marker_line + "\n" + zsh_line + "\n"},
      {"export A=1", "export A=1\n\n" + marker_line + "\n" + zsh_line + "\n"},
      {"export A=1\n", "export A=1\n\n" + marker_line + "\n" + zsh_line + "\n"},
      {"export A=1\n\n", "export A=1\n\n\n" + marker_line + "\n" + zsh_line + "\n"},
  };
  ShellIntegrationInstaller& zsh = installer();
  for (const auto& c : cases) {
    // Without this the marker from the case before would make install return early, and the first
    // case needs no file at all.
    std::filesystem::remove(home() / ".zshrc");
    if (c.old) writeFile(home() / ".zshrc", *c.old);
    ASSERT_EQ(zsh.install(Shell::zsh), home() / ".zshrc");
    EXPECT_EQ(readFile(home() / ".zshrc"), c.written) << c.old.value_or("(no file)");
  }
  // The new text goes through a temporary file of this name, which must not be left behind.
  EXPECT_FALSE(std::filesystem::exists(home() / ".zshrc.vorlix-tmp"));
}

TEST_F(ShellIntegrationInstallerTest, FishWithoutItsFolderGetsTheFolderAndAConfigOfTwoEmptyLinesAndTheTwo) {
  // The home folder starts without .config, so both levels have to be created.
  ASSERT_EQ(installer("/usr/bin/fish").install(Shell::fish), home() / ".config/fish/config.fish");
  EXPECT_EQ(readFile(home() / ".config/fish/config.fish"),
            "\n\n" + marker_line + "\n" + ShellIntegrationInstaller::sourceLine(Shell::fish) + "\n");
}

TEST_F(ShellIntegrationInstallerTest, InstallingTwiceLeavesOneMarkerAndTheFileAsTheFirstWroteIt) {
  ShellIntegrationInstaller& zsh = installer();
  writeFile(home() / ".zshrc", "setopt autocd\n");
  ASSERT_TRUE(zsh.install(Shell::zsh));
  const std::optional<std::string> first = readFile(home() / ".zshrc");
  // Moves the clock so that a second write would carry a different date and the comparison would
  // catch it.
  now += day;
  EXPECT_EQ(zsh.install(Shell::zsh), home() / ".zshrc");
  EXPECT_EQ(readFile(home() / ".zshrc"), first);
}

TEST_F(ShellIntegrationInstallerTest, ALegacyLineBecomesTheGuardedLineAndTheOfferStillLooksForTheMarker) {
  const std::string legacy = ShellIntegrationInstaller::legacySourceLine(Shell::zsh);
  // Two legacy lines, the last without a line break, cover replacing every occurrence and one that
  // ends the text.
  writeFile(home() / ".zshrc", "setopt autocd\n" + legacy + "\nalias g=git\n" + legacy);
  ShellIntegrationInstaller& zsh = installer();
  zsh.migrateLegacyLine(Shell::zsh);
  EXPECT_EQ(readFile(home() / ".zshrc"), "setopt autocd\n" + zsh_line + "\nalias g=git\n" + zsh_line);
  EXPECT_FALSE(std::filesystem::exists(home() / ".zshrc.vorlix-tmp"));

  const TaskHandle<void> asked = offer(zsh);
  EXPECT_THAT(interaction.sheetsShown(), SizeIs(1)) << "the migrated line carries no marker";
  answer(static_cast<int>(ShellIntegrationInstaller::Response::install));
  // The migrated text still ends without a line break, so the install adds one, then the empty
  // line and its two lines. The source line stands there three times, but only the last comes with
  // a marker.
  EXPECT_EQ(readFile(home() / ".zshrc"), "setopt autocd\n" + zsh_line + "\nalias g=git\n" + zsh_line + "\n\n" +
                                             marker_line + "\n" + zsh_line + "\n");
  EXPECT_TRUE(asked.isDone());
}

TEST_F(ShellIntegrationInstallerTest, TheOfferShowsTheTimestampPlaceholderWhileTheFileGetsTheTime) {
  ShellIntegrationInstaller& zsh = installer();
  offer(zsh);
  // Taken while the offer is waiting, before the answer closes the sheet.
  const std::vector<SheetQuestion> shown = interaction.sheetsShown();
  ASSERT_THAT(shown, SizeIs(1));
  EXPECT_EQ(shown[0].message, "Install shell integration for zsh?");
  EXPECT_EQ(shown[0].informative,
            "VORLIX's shell integration adds prompt markers, working-directory reporting, and quick-jump support to "
            "your zsh sessions. We'll append two lines to " +
                (home() / ".zshrc").string() + ":\n\n# VORLIX-shell-integration — added <timestamp>\n" + zsh_line +
                "\n\nYou can remove them at any time.");
  EXPECT_THAT(shown[0].buttons, ElementsAre("Install", "Not now", "Don't ask again"));
  EXPECT_EQ(shown[0].window, window);
  EXPECT_EQ(shown[0].style, SheetStyle::informational);
  EXPECT_EQ(shown[0].cancelAnswer(), SheetQuestion::noButton) << "Escape must not mean \"Don't ask again\"";
  EXPECT_EQ(shown[0].escapeButton, static_cast<int>(ShellIntegrationInstaller::Response::notNow));

  answer(static_cast<int>(ShellIntegrationInstaller::Response::install));
  EXPECT_EQ(readFile(home() / ".zshrc"), "\n\n" + marker_line + "\n" + zsh_line + "\n");
  // The record keeps answered dialogs as well: the question first, then the confirmation.
  ASSERT_THAT(interaction.asked(), SizeIs(2));
  EXPECT_EQ(interaction.asked()[1].kind, Kind::inform);
  EXPECT_EQ(interaction.asked()[1].message, "Shell integration installed.");
  EXPECT_EQ(interaction.asked()[1].informative, "Open a new zsh session to start using it.");
  EXPECT_EQ(interaction.asked()[1].sheetOn, window);
  EXPECT_FALSE(snoozedUntil()) << "installing stores no snooze";
}

// From 1'777'627'800 seven days give 1'778'232'600 and 3650 days give 2'092'987'800. Closing the
// sheet without a button stores nothing.
TEST_F(ShellIntegrationInstallerTest, EachAnswerSnoozesForItsDaysOrNotAtAll) {
  const struct {
    int response;
    std::optional<double> until;
  } cases[] = {
      {static_cast<int>(ShellIntegrationInstaller::Response::notNow), now_seconds + 7 * day},
      {static_cast<int>(ShellIntegrationInstaller::Response::dontAskAgain), now_seconds + 3650 * day},
      {SheetQuestion::noButton, std::nullopt},
  };
  for (const auto& c : cases) {
    // The defaults outlive the installer of each case, so a date left from the one before would
    // make the last case fail.
    defaults.remove(ShellIntegrationInstaller::snoozeDefaultsKey);
    ShellIntegrationInstaller& zsh = installer();
    offer(zsh);
    answer(c.response);
    EXPECT_EQ(snoozedUntil(), c.until) << c.response;
    EXPECT_FALSE(std::filesystem::exists(home() / ".zshrc")) << c.response;
    // The clock hasn't moved, so any date stored still lies ahead and the installer counts as
    // snoozed exactly when there is one.
    EXPECT_EQ(zsh.isSnoozed(), c.until.has_value()) << c.response;
  }
}

TEST_F(ShellIntegrationInstallerTest, NotNowSilencesTheAutomaticOfferForSevenDaysButNotTheOneAskedFor) {
  ShellIntegrationInstaller& zsh = installer();
  EXPECT_FALSE(zsh.isSnoozed());
  offer(zsh);
  answer(static_cast<int>(ShellIntegrationInstaller::Response::notNow));
  // One second before the snooze ends.
  now += 7 * day - 1;
  EXPECT_TRUE(zsh.isSnoozed());
  offer(zsh);
  // The first sheet was answered and is gone, so the one counted here belongs to the second offer.
  EXPECT_THAT(interaction.sheetsShown(), SizeIs(1)) << "the offer asked for from a pane ignores the snooze";
  // Closes the sheet without a button, which leaves the stored date as it was for the check at the
  // boundary.
  answer(SheetQuestion::noButton);
  // Now equals the stored date exactly, and the snooze no longer holds.
  now += 1;
  EXPECT_FALSE(zsh.isSnoozed());
}

TEST_F(ShellIntegrationInstallerTest, NoOfferWithoutAShellItsScriptOrWhenTheMarkerIsThere) {
  offer(installer("/bin/zsh5"));
  offer(installer(std::nullopt));
  // The marker alone is enough, without a date or a source line behind it.
  writeFile(home() / ".zshrc", "# VORLIX-shell-integration\n");
  ShellIntegrationInstaller& zsh = installer();
  EXPECT_TRUE(zsh.isInstalled(Shell::zsh));
  offer(zsh);
  EXPECT_THAT(interaction.asked(), IsEmpty());

  std::filesystem::remove(resources() / ShellIntegrationInstaller::scriptPath(Shell::bash));
  ShellIntegrationInstaller& bash = installer("/bin/bash");
  EXPECT_FALSE(bash.hasScript(Shell::bash));
  EXPECT_TRUE(bash.hasScript(Shell::fish));
  offer(bash);
  EXPECT_THAT(interaction.asked(), IsEmpty()) << "a line sourcing a missing file would print an error in every shell";
  // Exactly one line for the whole test: an unknown shell, an unset one and an installed one end
  // the offer silently, and only the missing script is logged.
  EXPECT_THAT(log.lines(), ElementsAre("notice (ShellIntegrationInstaller): no bash integration script in " +
                                       resources().string() + "; shell integration is not offered"));
}

TEST_F(ShellIntegrationInstallerTest, AFileThatIsNotUtf8OrCannotBeReadStaysAsItIsAndTheFailureIsShown) {
  // The byte E9 followed by a line break is not valid UTF-8. The marker is in the text on purpose,
  // so a plain byte search would find it and wrongly report an installation.
  const std::string latin1 = "export NAME=Jos\xe9\n# VORLIX-shell-integration? no: bytes\n";
  writeFile(home() / ".zshrc", latin1);
  ShellIntegrationInstaller& zsh = installer();
  zsh.migrateLegacyLine(Shell::zsh);
  EXPECT_FALSE(zsh.isInstalled(Shell::zsh)) << "text that does not read as UTF-8 holds no marker";
  // The unreadable file counts as not installed, so the question still comes and the failure shows
  // only after "Install".
  offer(zsh);
  answer(static_cast<int>(ShellIntegrationInstaller::Response::install));
  EXPECT_EQ(readFile(home() / ".zshrc"), latin1);
  ASSERT_THAT(interaction.asked(), SizeIs(2));
  EXPECT_EQ(interaction.asked()[1].kind, Kind::warning);
  EXPECT_EQ(interaction.asked()[1].message, "Couldn't install shell integration.");
  EXPECT_EQ(interaction.asked()[1].informative,
            (home() / ".zshrc").string() + " isn't valid UTF-8 text; left unchanged");
  EXPECT_EQ(interaction.asked()[1].sheetOn, window);
  EXPECT_FALSE(snoozedUntil()) << "a failed install stores no snooze";

  // A folder in its place cannot be read, whoever runs the test.
  std::filesystem::remove(home() / ".zshrc");
  std::filesystem::create_directory(home() / ".zshrc");
  const Expected<std::filesystem::path> unreadable = zsh.install(Shell::zsh);
  ASSERT_FALSE(unreadable);
  // The message is the one from the failed read, which install passes on unchanged.
  EXPECT_EQ(unreadable.error().message,
            (home() / ".zshrc").string() + " couldn't be read (Is a directory); left unchanged");
  EXPECT_TRUE(std::filesystem::is_empty(home() / ".zshrc"));
}

TEST_F(ShellIntegrationInstallerTest, AFailedReplaceLeavesTheFileAsItWas) {
  writeFile(home() / ".zshrc", "setopt autocd\n");
  // A non-empty folder where the temporary file goes cannot be removed.
  std::filesystem::create_directories(home() / ".zshrc.vorlix-tmp" / "kept");
  const Expected<std::filesystem::path> installed = installer().install(Shell::zsh);
  ASSERT_FALSE(installed);
  // The error names the temporary path, so the install failed at that step and not when reading
  // the rc file.
  EXPECT_THAT(installed.error().message, HasSubstr((home() / ".zshrc.vorlix-tmp").string()));
  EXPECT_EQ(readFile(home() / ".zshrc"), "setopt autocd\n");
  // The folder in the way keeps its contents; it is not cleared to make room.
  EXPECT_TRUE(std::filesystem::exists(home() / ".zshrc.vorlix-tmp" / "kept"));
}

TEST_F(ShellIntegrationInstallerTest, ALinkedRcFileStaysALinkAndItsTargetKeepsItsMode) {
  const std::filesystem::path target = home() / "dotfiles" / "zshrc";
  std::filesystem::create_directories(target.parent_path());
  writeFile(target, "setopt autocd\n");
  // An unusual mode, so that a replacement file created with the common default of 0644 would be
  // noticed.
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  // The link is relative and resolves against the folder it lies in, here home.
  std::filesystem::create_symlink("dotfiles/zshrc", home() / ".zshrc");

  // The path returned is that of the link, not of the file behind it.
  ASSERT_EQ(installer().install(Shell::zsh), home() / ".zshrc");
  EXPECT_TRUE(std::filesystem::is_symlink(home() / ".zshrc"));
  EXPECT_EQ(std::filesystem::read_symlink(home() / ".zshrc"), "dotfiles/zshrc");
  EXPECT_EQ(readFile(target), "setopt autocd\n\n" + marker_line + "\n" + zsh_line + "\n");
  struct stat status {};
  ASSERT_EQ(::stat(target.c_str(), &status), 0);
  // The mask keeps the permission, set-id and sticky bits and drops the file type.
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  // Looks beside the target and beside the link, since the temporary file could have been made in
  // either folder.
  EXPECT_FALSE(std::filesystem::exists(target.string() + ".vorlix-tmp"));
  EXPECT_FALSE(std::filesystem::exists(home() / ".zshrc.vorlix-tmp"));
}

TEST_F(ShellIntegrationInstallerTest, WithoutAHomeFolderNothingIsOfferedAndInstallingFails) {
  environment.variables.erase("HOME");
  ShellIntegrationInstaller& zsh = installer();
  EXPECT_EQ(zsh.rcFile(Shell::zsh), std::nullopt);
  // The shell is known, its script is there and isInstalled is false without a file, so the offer
  // gets as far as its own check of rcFile and ends there without a question.
  offer(zsh);
  EXPECT_THAT(interaction.asked(), IsEmpty());
  const Expected<std::filesystem::path> installed = zsh.install(Shell::zsh);
  ASSERT_FALSE(installed);
  EXPECT_EQ(installed.error().message, "There is no home folder to hold .zshrc.");
}

}  // namespace
}  // namespace vorlix
