/*
 * Runs the probe against real repositories that each test builds in a temporary folder, and feeds
 * the status parser fixed text. Fixtures are made by a separate git helper, and where possible the
 * expected values are asked of git itself. Where it matters that git is not started, or how often,
 * a logging wrapper takes the place of the real program. Base branch answers last as long as the
 * process, so each repository needs a folder of its own.
 */
#include "projects/git/ProjectGitProbe.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Date.h"
#include "base/TrimmedText.h"
#include "base/UUID.h"
#include "base/process/ProcessRunner.h"
#include "base/testing/TemporaryFolder.h"
#include "projects/testing/FixtureGit.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;
using testing::writeFile;

const std::string real_git = "/usr/bin/git";

// The fixtures' own git, with a fixed identity and no user configuration;
// its trimmed output.
std::string git(const fs::path& folder, const std::vector<std::string>& arguments) {
  // EXPECT and not ASSERT, since gtest's ASSERT macros cannot be used in a function that returns a
  // value. A failing command is therefore reported and the test goes on.
  const ProcessRunner::Result result = testing::runFixtureGit(folder, arguments);
  EXPECT_EQ(result.exitCode, 0) << "git " << arguments.front() << ": " << result.stderrOutput;
  return trimmedNonEmpty(result.output).value_or("");
}

fs::path newRepository(const fs::path& folder) {
  fs::create_directories(folder);
  // The branch is named here so that the fixtures do not depend on git's default for new
  // repositories.
  git(folder, {"init", "-q", "-b", "main"});
  return folder;
}

// The file's name serves as its content and as the commit message. Each call in a repository needs
// a new name: a second commit of the same file would find nothing changed, and git would fail.
void commit(const fs::path& repository, const std::string& file) {
  writeFile(repository / file, file);
  git(repository, {"add", file});
  git(repository, {"commit", "-q", "-m", file});
}

// A git that logs each of its runs, one line apiece, and runs the real one.
struct CountingGit {
  explicit CountingGit(const fs::path& folder) : path(folder / "counting-git"), log(folder / "git-runs") {
    // "$*" joins the arguments into one log line, while "$@" passes them on unsplit. Because of
    // exec the real git takes the shell's place, so the probe gets its output and exit code
    // unchanged.
    writeFile(path, "#!/bin/sh\necho \"$*\" >> '" + log.string() + "'\nexec " + real_git + " \"$@\"\n");
    fs::permissions(path, fs::perms::owner_all);
  }

  // Empty when the wrapper never ran, as the log does not exist then.
  std::vector<std::string> runs() const {
    std::vector<std::string> lines;
    std::ifstream file(log);
    for (std::string line; std::getline(file, line);) {
      lines.push_back(line);
    }
    return lines;
  }

  fs::path path;
  fs::path log;
};

TEST(ProjectGitProbeTest, ReadsTheStatusHeadersUpToTheFirstChangeEntry) {
  // A case without a branch expects no snapshot at all; its other fields are then not looked at.
  struct Case {
    const char* name;
    std::string output;
    std::optional<std::string> branch;
    bool isDirty = false;
    std::int64_t ahead = 0;
    std::int64_t behind = 0;
  };
  // Forty hexadecimal digits; a detached head is shown as the first seven, "0123456".
  const std::string oid = "0123456789abcdef0123456789abcdef01234567";
  // Counts that cannot be read leave both numbers at 0. In the case with headers after an entry,
  // the spaces and the tab around the head line are dropped and the blank line is skipped, but
  // reading ends at "1 .M", so the +9 -9 behind it must not show up.
  const std::vector<Case> cases = {
      {"no commits yet", "# branch.oid (initial)\n# branch.head main\n", "main"},
      {"detached", "# branch.oid " + oid + "\n# branch.head (detached)\n", "0123456"},
      {"detached without commits", "# branch.oid (initial)\n# branch.head (detached)\n", std::nullopt},
      {"no head at all", "# branch.ab +1 -1\n", std::nullopt},
      {"ahead and behind", "# branch.oid " + oid + "\n# branch.head dev\n# branch.ab +3 -1\n", "dev", false, 3, 1},
      {"counts that are not numbers", "# branch.head dev\n# branch.ab +x -2y\n", "dev"},
      {"untracked only", "# branch.head dev\n? notes.txt\n", "dev", true},
      {"headers after an entry", "  # branch.head dev\t\n\n1 .M N... f\n# branch.ab +9 -9\n", "dev", true},
      {"unknown and short headers", "#\n# branch.upstream origin/dev\n# branch.head dev\n", "dev"},
  };
  const Date now = Date::fromSecondsSince1970(1'700'000'000);
  for (const Case& expected : cases) {
    SCOPED_TRACE(expected.name);
    const std::optional<ProjectGitSnapshot> snapshot = ProjectGitProbe::parseStatus(expected.output, now);
    ASSERT_EQ(snapshot.has_value(), expected.branch.has_value());
    if (!snapshot) {
      continue;
    }
    EXPECT_EQ(snapshot->branch, expected.branch);
    EXPECT_EQ(snapshot->isDirty, expected.isDirty);
    EXPECT_EQ(snapshot->ahead, expected.ahead);
    EXPECT_EQ(snapshot->behind, expected.behind);
    EXPECT_EQ(snapshot->lastChecked, now);
    // The status output says nothing of merging, so the parser leaves this open for run() to fill
    // in.
    EXPECT_EQ(snapshot->mergedIntoBase, std::nullopt);
  }
}

// Equality leaves out lastChecked, so a probe that finds nothing new does not count as a change.
// The merged answer does count: false and unknown are different values.
TEST(ProjectGitProbeTest, SnapshotsDifferingOnlyInWhenTheyWereReadAreEqual) {
  ProjectGitSnapshot earlier{"main", true, 2, 1, Date::fromSecondsSince1970(1), false};
  ProjectGitSnapshot later = earlier;
  later.lastChecked = Date::fromSecondsSince1970(2);
  EXPECT_EQ(earlier, later);
  later.mergedIntoBase = std::nullopt;
  EXPECT_NE(earlier, later);
}

// The untracked file lies in the probed subfolder, and the branch name and the dirty state are
// compared with git's own answers.
TEST(ProjectGitProbeTest, ProbesAFolderDeepInsideARepositoryAsGitSeesIt) {
  const TemporaryFolder root;
  const fs::path repository = newRepository(root.path() / "repo");
  commit(repository, "a.txt");
  const fs::path deep = repository / "src" / "lib";
  fs::create_directories(deep);
  writeFile(deep / "new.txt", "untracked");

  const std::optional<ProjectGitSnapshot> snapshot = ProjectGitProbe::readSnapshot(deep.string(), real_git);
  ASSERT_TRUE(snapshot);
  EXPECT_EQ(snapshot->branch, git(deep, {"rev-parse", "--abbrev-ref", "HEAD"}));
  EXPECT_TRUE(snapshot->isDirty);
  EXPECT_FALSE(git(repository, {"status", "--porcelain"}).empty());
  EXPECT_EQ(snapshot->ahead, 0);
  EXPECT_EQ(snapshot->behind, 0);
  // The path goes through "." and ".." and ends in a slash, yet the entry must come back as the
  // plain path in the repository's root.
  EXPECT_EQ(ProjectGitProbe::locateGitEntry((deep.string() + "/./../lib/")), (repository / ".git").string());
}

// Covers three ways to end early: a folder outside a repository, a folder that does not exist, and
// no git program. The merged answer is asked for as well, so the empty log shows that no merge
// check was started either.
TEST(ProjectGitProbeTest, AFolderOutsideAnyRepositoryStartsNoGit) {
  const TemporaryFolder root;
  const CountingGit counting(root.path());
  fs::create_directories(root.path() / "plain");
  const ProjectGitProbe probe{ProjectGitProbeTarget::project(UUID()), (root.path() / "plain").string(), true, {}};

  const ProjectGitProbeResult result = ProjectGitProbe::run(probe, counting.path.string());
  EXPECT_EQ(result.snapshot, std::nullopt);
  EXPECT_EQ(result.mergeCache, std::nullopt);
  EXPECT_EQ(result.target, probe.target);
  EXPECT_EQ(ProjectGitProbe::readSnapshot((root.path() / "missing").string(), counting.path.string()), std::nullopt);
  EXPECT_EQ(ProjectGitProbe::readSnapshot(root.path().string(), std::nullopt), std::nullopt);
  EXPECT_TRUE(counting.runs().empty());
}

TEST(ProjectGitProbeTest, FindsALinkedWorktreeAndADetachedHead) {
  const TemporaryFolder root;
  const fs::path repository = newRepository(root.path() / "repo");
  commit(repository, "a.txt");
  const fs::path worktree = root.path() / "feature";
  git(repository, {"worktree", "add", "-q", "-b", "feature", worktree.string()});
  // Makes sure that the fixture has the form under test: in a linked worktree ".git" is a file,
  // not a folder.
  ASSERT_TRUE(fs::is_regular_file(worktree / ".git"));

  const std::optional<ProjectGitSnapshot> linked = ProjectGitProbe::readSnapshot(worktree.string(), real_git);
  ASSERT_TRUE(linked);
  EXPECT_EQ(linked->branch, "feature");
  EXPECT_FALSE(linked->isDirty);

  git(repository, {"checkout", "-q", "--detach"});
  const std::optional<ProjectGitSnapshot> detached = ProjectGitProbe::readSnapshot(repository.string(), real_git);
  ASSERT_TRUE(detached);
  // A detached head has no branch name, so the first seven characters of the commit id take its
  // place.
  EXPECT_EQ(detached->branch, git(repository, {"rev-parse", "HEAD"}).substr(0, 7));
}

// Before the first commit git reports "(initial)" instead of a commit id, but the head name is
// there and is enough for a snapshot.
TEST(ProjectGitProbeTest, ARepositoryWithoutCommitsIsOnItsBranch) {
  const TemporaryFolder root;
  const fs::path repository = newRepository(root.path() / "repo");
  const std::optional<ProjectGitSnapshot> snapshot = ProjectGitProbe::readSnapshot(repository.string(), real_git);
  ASSERT_TRUE(snapshot);
  EXPECT_EQ(snapshot->branch, "main");
  EXPECT_FALSE(snapshot->isDirty);
  EXPECT_EQ(snapshot->ahead, 0);
  EXPECT_EQ(snapshot->behind, 0);
}

// The clone starts at the first commit; the seed then pushes one more, and the clone adds two of
// its own.
TEST(ProjectGitProbeTest, CountsCommitsAheadOfAndBehindALocalUpstream) {
  const TemporaryFolder root;
  const fs::path upstream = root.path() / "upstream.git";
  fs::create_directories(upstream);
  git(upstream, {"init", "-q", "--bare", "-b", "main"});
  const fs::path seed = newRepository(root.path() / "seed");
  commit(seed, "base.txt");
  git(seed, {"push", "-q", upstream.string(), "main"});
  const fs::path work = root.path() / "work";
  git(root.path(), {"clone", "-q", upstream.string(), work.string()});
  commit(seed, "theirs.txt");
  git(seed, {"push", "-q", upstream.string(), "main"});
  commit(work, "mine-1.txt");
  commit(work, "mine-2.txt");
  // Without the fetch the clone's tracking branch would still be at the first commit, and the
  // probe would read 0 behind.
  git(work, {"fetch", "-q"});

  const std::optional<ProjectGitSnapshot> snapshot = ProjectGitProbe::readSnapshot(work.string(), real_git);
  ASSERT_TRUE(snapshot);
  // Git prints the upstream's side first, so "1\t2" means 1 behind and 2 ahead.
  EXPECT_EQ(git(work, {"rev-list", "--left-right", "--count", "@{u}...HEAD"}), "1\t2");
  EXPECT_EQ(snapshot->ahead, 2);
  EXPECT_EQ(snapshot->behind, 1);
  EXPECT_FALSE(snapshot->isDirty);
}

TEST(ProjectGitProbeTest, TheBaseBranchComesFromOriginsHeadThenMainThenMaster) {
  const TemporaryFolder root;
  // Writes the remote's branches straight into the repository as references, so that no real
  // remote is needed.
  const auto repositoryWith = [&](const std::string& name, const std::vector<std::string>& remoteBranches) {
    const fs::path repository = newRepository(root.path() / name);
    commit(repository, "a.txt");
    for (const std::string& branch : remoteBranches) {
      git(repository, {"update-ref", "refs/remotes/origin/" + branch, "HEAD"});
    }
    return repository;
  };
  const fs::path withHead = repositoryWith("head", {"trunk", "main"});
  git(withHead, {"symbolic-ref", "refs/remotes/origin/HEAD", "refs/remotes/origin/trunk"});
  // The remote's HEAD wins, although origin/main exists as well.
  EXPECT_EQ(ProjectGitProbe::baseBranch(withHead.string(), real_git), "trunk");
  // Main is created after master and still wins, so the order of creation does not matter.
  EXPECT_EQ(ProjectGitProbe::baseBranch(repositoryWith("both", {"master", "main"}).string(), real_git), "main");
  EXPECT_EQ(ProjectGitProbe::baseBranch(repositoryWith("master", {"master"}).string(), real_git), "master");

  // No base branch is an answer too, kept while the process runs.
  const fs::path without = repositoryWith("none", {});
  EXPECT_EQ(ProjectGitProbe::baseBranch(without.string(), real_git), std::nullopt);
  // From here on git would find a base branch. The answers below must still be empty and the
  // wrapper's log too, which shows that the earlier missing answer was kept.
  git(without, {"update-ref", "refs/remotes/origin/main", "HEAD"});
  const CountingGit counting(root.path());
  EXPECT_EQ(ProjectGitProbe::baseBranch(without.string(), counting.path.string()), std::nullopt);
  EXPECT_EQ(ProjectGitProbe::checkMerged(without.string(), "main", counting.path.string()), std::nullopt);
  EXPECT_TRUE(counting.runs().empty());
}

// The branch "merged" stays at the commit origin/main points to, while "open" has one commit more.
// This gives true and false, and the base branch itself gives no answer.
TEST(ProjectGitProbeTest, AnswersWhetherABranchIsMergedIntoTheBase) {
  const TemporaryFolder root;
  const fs::path repository = newRepository(root.path() / "repo");
  commit(repository, "a.txt");
  git(repository, {"branch", "merged"});
  git(repository, {"checkout", "-q", "-b", "open"});
  commit(repository, "b.txt");
  // Local main was left at the first commit when "open" was checked out, so the remote's main
  // lacks b.txt.
  git(repository, {"update-ref", "refs/remotes/origin/main", "main"});

  EXPECT_EQ(ProjectGitProbe::checkMerged(repository.string(), "merged", real_git), true);
  EXPECT_EQ(ProjectGitProbe::checkMerged(repository.string(), "open", real_git), false);
  EXPECT_EQ(ProjectGitProbe::checkMerged(repository.string(), "main", real_git), std::nullopt);
  EXPECT_EQ(ProjectGitProbe::checkMerged(repository.string(), "open", std::nullopt), std::nullopt);
}

// An entry without a value is still an entry: the result carries it, so the unknown answer can be
// kept and reused like a known one.
TEST(ProjectGitProbeTest, AProbeOnTheBaseBranchKeepsAFreshUnknownAnswer) {
  const TemporaryFolder root;
  const fs::path repository = newRepository(root.path() / "repo");
  commit(repository, "a.txt");
  git(repository, {"update-ref", "refs/remotes/origin/main", "main"});
  const ProjectGitProbe probe{ProjectGitProbeTarget::workspace(UUID()), repository.string(), true, {}};

  const Date before = Date::now();
  const ProjectGitProbeResult result = ProjectGitProbe::run(probe, real_git);
  ASSERT_TRUE(result.snapshot);
  EXPECT_EQ(result.snapshot->mergedIntoBase, std::nullopt);
  ASSERT_TRUE(result.mergeCache);
  EXPECT_EQ(result.mergeCache->branch, "main");
  EXPECT_EQ(result.mergeCache->value, std::nullopt);
  // Greater or equal, as the clock may give the same time twice.
  EXPECT_GE(result.mergeCache->checkedAt, before);
}

// Topic has no commits beyond origin/main, so the true answer is "merged". The cached entry says
// false on purpose: false can then only come from the cache, and true only from a new check.
TEST(ProjectGitProbeTest, AMergeCacheEntryIsReusedOnlyForItsOwnBranch) {
  const TemporaryFolder root;
  const fs::path repository = newRepository(root.path() / "repo");
  commit(repository, "a.txt");
  git(repository, {"checkout", "-q", "-b", "topic"});
  git(repository, {"update-ref", "refs/remotes/origin/main", "main"});
  const CountingGit counting(root.path());
  // So old an entry is still reused: run() compares the branch and leaves the age to its caller.
  const Date long_ago = Date::fromSecondsSince1970(1000);
  const auto probeWith = [&](const std::string& cachedBranch) {
    const ProjectGitProbe probe{ProjectGitProbeTarget::workspace(UUID()), repository.string(), true,
                                ProjectGitMergeCacheEntry{cachedBranch, false, long_ago}};
    return ProjectGitProbe::run(probe, counting.path.string());
  };

  const ProjectGitProbeResult reused = probeWith("topic");
  ASSERT_TRUE(reused.snapshot);
  EXPECT_EQ(reused.snapshot->mergedIntoBase, false);
  EXPECT_EQ(reused.mergeCache, (ProjectGitMergeCacheEntry{"topic", false, long_ago}));
  // The status command is needed to learn the branch; a second run would mean that the merged
  // answer was checked again.
  ASSERT_EQ(counting.runs().size(), 1U);
  EXPECT_NE(counting.runs()[0].find("status --porcelain=v2 --branch"), std::string::npos);

  const ProjectGitProbeResult recomputed = probeWith("other");
  ASSERT_TRUE(recomputed.snapshot);
  EXPECT_EQ(recomputed.snapshot->mergedIntoBase, true);
  ASSERT_TRUE(recomputed.mergeCache);
  EXPECT_EQ(recomputed.mergeCache->branch, "topic");
  EXPECT_EQ(recomputed.mergeCache->value, true);
  EXPECT_GT(recomputed.mergeCache->checkedAt, long_ago);
  // The log still holds the first probe's run, and the second probe's status makes two, so more
  // than two shows that git was asked about the merge.
  EXPECT_GT(counting.runs().size(), 2U);
}

TEST(ProjectGitProbeTest, EveryGitCommandSkipsTheRepositorysFileSystemMonitor) {
  const TemporaryFolder root;
  const fs::path repository = newRepository(root.path() / "repo");
  commit(repository, "a.txt");
  const fs::path marker = root.path() / "monitor-ran";
  const fs::path monitor = root.path() / "monitor";
  // The monitor leaves a file behind when it runs, which makes a run visible after the fact.
  writeFile(monitor, "#!/bin/sh\ntouch '" + marker.string() + "'\n");
  fs::permissions(monitor, fs::perms::owner_all);
  git(repository, {"config", "core.fsmonitor", monitor.string()});

  // The snapshot must exist, or the missing marker could simply mean that git had failed before it
  // got that far.
  EXPECT_TRUE(ProjectGitProbe::readSnapshot(repository.string(), real_git));
  EXPECT_FALSE(fs::exists(marker));
}

}  // namespace
}  // namespace vorlix
