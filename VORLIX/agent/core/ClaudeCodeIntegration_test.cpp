/*
 * Runs the set-up steps on real folders and git repositories and compares their outcomes, the
 * files' exact bytes and, where it matters, modes and change times. The fixture gives each of its
 * tests a temporary root with an empty project folder, which the tests turn into a repository, a
 * linked worktree's main repository or a plain folder. Git itself is asked whether the two files
 * are ignored, so the exclude file's place is tested as well as its text. Many tests walk a table
 * of cases and print the row's input on failure.
 */
#include "agent/core/ClaudeCodeIntegration.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "agent/testing/IsolatedGit.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix::ClaudeCodeIntegration {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::quoted;
using testing::runIsolated;
using testing::writeFile;

// Spelled out instead of built from the header's constants, so a change to the header line, a name
// or their order fails the tests.
constexpr std::string_view block =
    "# VORLIX: Claude Code integration files (see specs/claude-code-worktrees)\nVORLIX.md\nCLAUDE.local.md\n";
constexpr std::string_view first_local =
    "# Claude Code local instructions\n# Written by VORLIX; not committed. Add your own lines below.\n\n@VORLIX.md\n";

void gitInit(const fs::path& folder) { runIsolated("git init -q -b main " + quoted(folder)); }

// What git itself says of the two files: neither shows as untracked and
// both are ignored.
void expectIgnoredByGit(const fs::path& folder) {
  // Empty output also requires that the folder holds nothing else untracked or changed, so callers
  // must not leave other files in it.
  EXPECT_EQ(runIsolated("git -C " + quoted(folder) + " status --porcelain"), "") << folder;
  EXPECT_EQ(runIsolated("git -C " + quoted(folder) + " check-ignore VORLIX.md CLAUDE.local.md"), "VORLIX.md\nCLAUDE.local.md\n")
      << folder;
}

// Every file's bytes and change time, to show a run changed none.
std::map<std::string, std::pair<std::string, std::int64_t>> snapshot(const fs::path& folder) {
  std::map<std::string, std::pair<std::string, std::int64_t>> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    struct stat status {};
    ::lstat(entry.path().c_str(), &status);
    // The time in nanoseconds gives away a rewrite that put back the same bytes, which the
    // contents alone would not show.
    files[entry.path()] = {readFile(entry.path()).value_or(""),
                           status.st_mtim.tv_sec * 1'000'000'000 + status.st_mtim.tv_nsec};
  }
  return files;
}

mode_t modeOf(const fs::path& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  // The mask drops the file type bits and leaves the permission, set-id and sticky bits.
  return status.st_mode & 07777;
}

struct ClaudeCodeSetupTest : ::testing::Test {
  testing::TemporaryFolder folder;
  // Links in the temporary path are resolved, because git records resolved paths and the worktree
  // test compares them as text. Members are initialised in the order they stand, so `folder` must
  // come before `root`, and `root` before `project`.
  const fs::path root = fs::canonical(folder.path());
  const fs::path project = root / "project";

  ClaudeCodeSetupTest() { fs::create_directories(project); }
};

TEST_F(ClaudeCodeSetupTest, AFreshRepositoryGetsAllThreeAndGitIgnoresThem) {
  struct Case {
    const char* what;
    bool without_exclude;
    std::string summary_end;
  };
  // In the first case `git init` has left an exclude file with comments, so the block is appended;
  // in the second the file is new. The summary tells the two apart.
  const std::vector<Case> cases{
      {"git's own comment lines", false, "git exclude updated"},
      {"no exclude file", true, "git exclude added"},
  };
  for (const Case& row : cases) {
    // Removes what the row before left behind, so the guide and the import are new again; `git
    // init` makes the folder anew.
    fs::remove_all(project);
    gitInit(project);
    const fs::path exclude = project / ".git" / "info" / "exclude";
    // The whole "info" folder goes, not just the file, so the step has to create it.
    if (row.without_exclude) fs::remove_all(exclude.parent_path());
    const std::string before = readFile(exclude).value_or("");

    const ProjectSetupReport report = setUpProject(project, "# Guide", false);
    EXPECT_EQ(report.summary(), "VORLIX.md added; @VORLIX.md in CLAUDE.local.md added; " + row.summary_end) << row.what;
    EXPECT_FALSE(report.hasFailure());
    EXPECT_EQ(readFile(project / "VORLIX.md"), "# Guide\n");
    EXPECT_EQ(readFile(project / "CLAUDE.local.md"), std::string(first_local));
    // Comparing with the old text in front shows that git's own comments survive. Without an
    // exclude file `before` is empty, and the file must be the block alone.
    EXPECT_EQ(readFile(exclude), before + std::string(block)) << row.what;
    expectIgnoredByGit(project);
  }
}

TEST_F(ClaudeCodeSetupTest, ASecondRunChangesNothingAndReplacingRewritesOnlyTheGuide) {
  gitInit(project);
  ASSERT_FALSE(setUpProject(project, "guide\n", false).hasFailure());
  // The snapshot starts at the root and so covers the files inside ".git" too.
  const auto before = snapshot(root);

  // A different guide is passed with replacing off, so an overwrite would show in the snapshot.
  EXPECT_EQ(setUpProject(project, "other guide", false).summary(),
            "VORLIX.md already in place; @VORLIX.md in CLAUDE.local.md already in place; git exclude already in place");
  EXPECT_EQ(snapshot(root), before);

  const ProjectSetupReport replaced = setUpProject(project, "other guide", true);
  EXPECT_EQ(replaced.guide, StepOutcome::written());
  EXPECT_EQ(replaced.localInstructions, StepOutcome::kept());
  EXPECT_EQ(replaced.exclude, StepOutcome::kept());
  EXPECT_EQ(readFile(project / "VORLIX.md"), "other guide\n");
  auto after = snapshot(root);
  // The guide is taken out of both maps, as its bytes and time are meant to differ; what remains
  // must be the same to the nanosecond.
  after.erase((project / "VORLIX.md").string());
  auto expected = before;
  expected.erase((project / "VORLIX.md").string());
  EXPECT_EQ(after, expected);
}

TEST_F(ClaudeCodeSetupTest, ReplacedFilesKeepTheirModeAndNewOnesGetTheUsualOne) {
  gitInit(project);
  // The mask belongs to the whole process, so it is set to a known value and put back after the
  // call. With 022, a file simply created anew could not have group write: 0664 would come out as
  // 0644 and 0660 as 0640, so the modes below show that the old ones were carried over.
  const mode_t mask = ::umask(022);
  writeFile(project / "VORLIX.md", "old\n");
  ::chmod((project / "VORLIX.md").c_str(), 0664);
  writeFile(project / "CLAUDE.local.md", "mine\n");
  ::chmod((project / "CLAUDE.local.md").c_str(), 0660);
  const ProjectSetupReport report = setUpProject(project, "new", true);
  ::umask(mask);
  EXPECT_EQ(report.localInstructions, StepOutcome::appended());
  EXPECT_EQ(modeOf(project / "VORLIX.md"), 0664U);
  EXPECT_EQ(modeOf(project / "CLAUDE.local.md"), 0660U);

  // With the old guide gone there is no mode to keep, and the new file gets 0666 without the bits
  // of 022, which is 0644.
  fs::remove(project / "VORLIX.md");
  ::umask(022);
  ASSERT_EQ(writeGuide(project, "new", false), StepOutcome::written());
  ::umask(mask);
  EXPECT_EQ(modeOf(project / "VORLIX.md"), 0644U);
}

TEST(ClaudeCodeContainsLine, TrimsOnlySpacesAndTabs) {
  struct Case {
    std::string_view text;
    bool expected;
  };
  // The rows that match have the line alone, padded with spaces and tabs, or ended by "\r\n". The
  // others show that more words on the line, a comment sign or another case of letters prevent a
  // match.
  const std::vector<Case> cases{
      {"@VORLIX.md", true},
      {"first\n \t@VORLIX.md\t \nlast", true},
      {"windows\r\n@VORLIX.md\r\n", true},
      {"@VORLIX.md please", false},
      {"# @VORLIX.md", false},
      {"@vorlix.md", false},
      {"", false},
  };
  for (const Case& row : cases) EXPECT_EQ(containsLine(row.text, "@VORLIX.md"), row.expected) << row.text;
}

TEST_F(ClaudeCodeSetupTest, TheImportLineIsAddedAfterAnEmptyLine) {
  struct Case {
    std::string before;
    std::string after;
    StepOutcome outcome;
  };
  // The first two rows end alike, whether or not the old text had its final line break. An import
  // padded with spaces is kept byte for byte, while one inside a sentence does not count and a
  // real one is added.
  const std::vector<Case> cases{
      {"mine", "mine\n\n@VORLIX.md\n", StepOutcome::appended()},
      {"mine\n", "mine\n\n@VORLIX.md\n", StepOutcome::appended()},
      {"", "\n@VORLIX.md\n", StepOutcome::appended()},
      {"mine\n  @VORLIX.md\t\n", "mine\n  @VORLIX.md\t\n", StepOutcome::kept()},
      {"see @VORLIX.md\n", "see @VORLIX.md\n\n@VORLIX.md\n", StepOutcome::appended()},
  };
  for (const Case& row : cases) {
    writeFile(project / "CLAUDE.local.md", row.before);
    EXPECT_EQ(ensureLocalInstructions(project), row.outcome) << row.before;
    EXPECT_EQ(readFile(project / "CLAUDE.local.md"), row.after) << row.before;
  }
}

TEST_F(ClaudeCodeSetupTest, AnExcludeFileGetsOnlyTheMissingNamesAndTheHeaderOnce) {
  gitInit(project);
  const fs::path exclude = project / ".git" / "info" / "exclude";
  const std::string header(excludeHeader);
  struct Case {
    std::string before;
    std::string after;
  };
  // The first row lacks both the final line break and the header, so both are added before the
  // missing name. In the second the header is there and is not repeated. In the third an indented
  // name counts as present.
  const std::vector<Case> cases{
      {"VORLIX.md", "VORLIX.md\n" + header + "\nCLAUDE.local.md\n"},
      {header + "\nVORLIX.md\n", header + "\nVORLIX.md\nCLAUDE.local.md\n"},
      {"  CLAUDE.local.md\n", "  CLAUDE.local.md\n" + header + "\nVORLIX.md\n"},
  };
  for (const Case& row : cases) {
    writeFile(exclude, row.before);
    EXPECT_EQ(ensureGitExclude(project), StepOutcome::appended()) << row.before;
    EXPECT_EQ(readFile(exclude), row.after) << row.before;
  }
}

TEST_F(ClaudeCodeSetupTest, ALinkedWorktreeExcludesInTheMainRepository) {
  gitInit(project);
  // The new worktree's branch needs a commit to start from, and the `-c` options give the name and
  // address that committing requires.
  runIsolated("git -C " + quoted(project) + " -c user.name=t -c user.email=t@example.com commit -q --allow-empty -m first");
  const fs::path worktree = root / "worktree";
  runIsolated("git -C " + quoted(project) + " worktree add -q -b feature " + quoted(worktree));
  ASSERT_TRUE(fs::is_regular_file(worktree / ".git"));
  EXPECT_EQ(gitDirectory(worktree), project / ".git");

  // Appended and not written, because `git init` left comments in the main repository's exclude
  // file.
  EXPECT_EQ(setUpProject(worktree, "guide", false).exclude, StepOutcome::appended());
  EXPECT_TRUE(readFile(project / ".git" / "info" / "exclude")->ends_with(block));
  // The worktree's own git folder must stay without an "info": git would not read an exclude file
  // there.
  EXPECT_FALSE(fs::exists(project / ".git" / "worktrees" / "worktree" / "info"));
  expectIgnoredByGit(worktree);
}

TEST_F(ClaudeCodeSetupTest, TheGitFileIsReadAsGitWritesIt) {
  const fs::path main_git = root / "main" / ".git";
  fs::create_directories(main_git / "worktrees" / "w");
  // From main/.git/worktrees/w, "../.." leads back to main/.git, which the first two rows expect.
  writeFile(main_git / "worktrees" / "w" / "commondir", "../..\n");
  // This folder has no "commondir", so the third row must give the folder itself.
  fs::create_directories(root / "other");
  struct Case {
    std::string file;
    std::optional<fs::path> expected;
  };
  // The second row has empty lines first, a tab after the colon, a trailing slash and space, and a
  // path relative to the project. A blank value, a file without "gitdir:" and bytes that are not
  // UTF-8 each give no folder.
  const std::vector<Case> cases{
      {"gitdir: " + (main_git / "worktrees" / "w").string() + "\n", main_git},
      {"\n\ngitdir:\t../main/.git/worktrees/w/ \n", main_git},
      {"gitdir: ../other\n", root / "other"},
      {"gitdir:   \n", std::nullopt},
      {"not a git file\n", std::nullopt},
      {"\xff\xfe", std::nullopt},
  };
  for (const Case& row : cases) {
    writeFile(project / ".git", row.file);
    EXPECT_EQ(gitDirectory(project), row.expected) << row.file;
  }
  fs::remove(project / ".git");
  EXPECT_EQ(gitDirectory(project), std::nullopt);
}

TEST_F(ClaudeCodeSetupTest, APlainFolderGetsTheFilesButNoExclude) {
  const ProjectSetupReport report = setUpProject(project, "guide", false);
  EXPECT_EQ(report.summary(),
            "VORLIX.md added; @VORLIX.md in CLAUDE.local.md added; git exclude skipped (not a git repository)");
  // Having no repository is a skip and not a failure, so the report as a whole still succeeds.
  EXPECT_FALSE(report.hasFailure());
}

TEST_F(ClaudeCodeSetupTest, TextThatIsNotUtf8IsLeftByteForByte) {
  gitInit(project);
  // In UTF-8 the byte e9 opens a character of three bytes, so a line break right after it makes
  // the text invalid.
  const std::string latin1 = "caf\xe9\n";
  writeFile(project / "CLAUDE.local.md", latin1);
  writeFile(project / ".git" / "info" / "exclude", latin1);
  const ProjectSetupReport report = setUpProject(project, "guide", false);
  EXPECT_EQ(report.summary(),
            "VORLIX.md added; @VORLIX.md in CLAUDE.local.md failed: CLAUDE.local.md is not UTF-8 text; git exclude "
            "failed: info/exclude is not UTF-8 text");
  EXPECT_TRUE(report.hasFailure());
  EXPECT_EQ(readFile(project / "CLAUDE.local.md"), latin1);
  EXPECT_EQ(readFile(project / ".git" / "info" / "exclude"), latin1);
}

TEST_F(ClaudeCodeSetupTest, AFailedStepDoesNotStopTheOthers) {
  const fs::path missing = root / "missing";
  // The folder is not created, so the guide cannot be written. The local instructions read as
  // missing and then fail at their own write, and with no ".git" the last step reports no
  // repository instead of an error.
  const ProjectSetupReport report = setUpProject(missing, "guide", false);
  EXPECT_TRUE(report.guide.isFailure());
  EXPECT_THAT(report.guide.message(), ::testing::HasSubstr("No such file or directory"));
  EXPECT_TRUE(report.localInstructions.isFailure());
  EXPECT_EQ(report.exclude, StepOutcome::notARepository());
}

}  // namespace
}  // namespace vorlix::ClaudeCodeIntegration
