/*
 * Runs GitMetadataWatchSet against real git repositories and the kernel's own inotify, with no
 * fake between. Each test builds a Repositories fixture, points update() at some of its folders,
 * changes files and compares what readChanges() returns. As one thread does it all, a change is
 * already queued when its write returns, and no test has to wait. The first test instead compares
 * the inodes the kernel lists for the descriptor with those `find` reports.
 */
#include "projects/git/GitMetadataWatchSet.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/UUID.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;
using testing::writeFile;

// The exported settings hold for the whole `&&` chain, so the user's own git configuration has no
// say and commits have an identity. A failed assertion returns from this function only; the test
// itself runs on.
void shell(const std::string& command) {
  const std::string full =
      "export GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1 GIT_AUTHOR_NAME=Test GIT_COMMITTER_NAME=Test "
      "GIT_AUTHOR_EMAIL=test@example.com GIT_COMMITTER_EMAIL=test@example.com; " +
      command + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(full.c_str()), 0) << command;
}

// Each entry keeps its newline, which does no harm as both sides of a comparison come from here. A
// pipe that cannot be opened gives an empty set.
std::set<std::string> lines(const std::string& command) {
  std::set<std::string> out;
  FILE* pipe = ::popen(command.c_str(), "r");
  char line[256];
  while (pipe != nullptr && std::fgets(line, sizeof line, pipe) != nullptr) out.insert(std::string(line));
  if (pipe != nullptr) ::pclose(pipe);
  return out;
}

// The inodes the kernel watches for the descriptor, in hexadecimal.
std::set<std::string> watchedInodes(int fd) {
  // /proc lists one "inotify wd:… ino:…" line per watch, and sed keeps just the inode.
  return lines("sed -n 's/^inotify wd:[0-9a-f]* ino:\\([0-9a-f]*\\) .*/\\1/p' /proc/" + std::to_string(::getpid()) +
               "/fdinfo/" + std::to_string(fd));
}

// A repository with history, a linked worktree and reflogs, so that its
// metadata has every kind of directory.
struct Repositories {
  Repositories() {
    shell("git init -q -b main " + (root / "repo").string() + " && cd " + (root / "repo").string() +
          " && git commit -q --allow-empty -m one && git commit -q --allow-empty -m two && git tag -a v1 -m v1"
          " && git worktree add -q -b side ../linked && git branch team/topic");
    shell("git init -q -b main " + (root / "other").string());
  }

  // Canonical, to compare equal with the directory the watch set reports.
  fs::path metadata() const { return fs::canonical(root / "repo" / ".git"); }

  TemporaryFolder temporary;
  // Declared after `temporary`, whose path it is initialised from.
  const fs::path root = fs::canonical(temporary.path());
};

// A checkout and its linked worktree share one metadata directory, so two projects give a single
// tree.
TEST(GitMetadataWatchSetTest, WatchesEveryMetadataDirectoryButObjectsAndReflogs) {
  const Repositories repositories;
  GitMetadataWatchSet watches;
  const UUID checkout;
  const UUID linked;
  watches.update({{checkout, {(repositories.root / "repo").string()}},
                  {linked, {(repositories.root / "linked" / ".").string()}}});
  ASSERT_EQ(watches.directories(), std::vector<std::string>{repositories.metadata().string()});
  const std::string git = repositories.metadata().string();
  // `find` prints inodes in decimal; the second printf turns them into the hexadecimal that /proc
  // uses, so 255 becomes ff.
  const std::set<std::string> expected =
      lines("find " + git + " -type d -not -path '" + git + "/objects*' -not -path '" + git +
            "/logs*' -not -path '" + git + "/worktrees/*/logs*' -printf '%i\\n' | xargs printf '%x\\n'");
  // Guards against a failed `find`: two empty sets would compare equal.
  ASSERT_GT(expected.size(), 5u);
  EXPECT_EQ(watchedInodes(watches.fd()), expected);
}

TEST(GitMetadataWatchSetTest, TheSameDirectoriesKeepTheWatchesAndTakeTheNewOwners) {
  const Repositories repositories;
  GitMetadataWatchSet watches;
  const UUID first;
  const UUID second;
  const std::string repo = (repositories.root / "repo").string();
  watches.update({{first, {repo}}});
  writeFile(repositories.metadata() / "HEAD", "ref: refs/heads/main\n");
  // A rebuild would drop the change still queued.
  watches.update({{first, {repo}}, {second, {(repositories.root / "linked").string()}}});
  // The write came before `second` was added, yet both are reported: owners are looked up when
  // events are read, not when they are queued.
  EXPECT_EQ(watches.readChanges(), (std::set<UUID>{first, second}));

  watches.update({{first, {(repositories.root / "other").string()}}});
  writeFile(repositories.metadata() / "HEAD", "ref: refs/heads/main\n");
  // The first repository is no longer a target, so a write to it goes unnoticed.
  EXPECT_EQ(watches.readChanges(), std::set<UUID>{});

  watches.update({{first, {(repositories.root / "nowhere").string()}}});
  EXPECT_EQ(watches.fd(), -1);
  EXPECT_EQ(watches.readChanges(), std::set<UUID>{});
}

TEST(GitMetadataWatchSetTest, ANewDirectoryIsWatchedAtOnce) {
  const Repositories repositories;
  GitMetadataWatchSet watches;
  const UUID owner;
  watches.update({{owner, {(repositories.root / "repo").string()}}});
  const fs::path heads = repositories.metadata() / "refs" / "heads";
  // Both folders exist before anything is read, so only "new" raises an event. "deeper" gets its
  // watch from the walk that event starts, which the next write proves.
  fs::create_directories(heads / "new" / "deeper");
  EXPECT_EQ(watches.readChanges(), std::set<UUID>{owner});
  writeFile(heads / "new" / "deeper" / "x", "0\n");
  EXPECT_EQ(watches.readChanges(), std::set<UUID>{owner});

  // Moved in whole, with a folder inside it.
  fs::create_directories(repositories.root / "outside" / "inner");
  // A rename raises one event, for "moved"; "inner" has to be found by walking.
  fs::rename(repositories.root / "outside", heads / "moved");
  EXPECT_EQ(watches.readChanges(), std::set<UUID>{owner});
  writeFile(heads / "moved" / "inner" / "x", "0\n");
  EXPECT_EQ(watches.readChanges(), std::set<UUID>{owner});
}

TEST(GitMetadataWatchSetTest, AnOverflowReportsTheOwnersOfEveryTree) {
  const Repositories repositories;
  GitMetadataWatchSet watches;
  const UUID busy;
  const UUID quiet;
  watches.update({{busy, {(repositories.root / "repo").string()}}, {quiet, {(repositories.root / "other").string()}}});
  int limit = 0;
  std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> limit;
  ASSERT_GT(limit, 0);
  const fs::path tags = repositories.metadata() / "refs" / "tags";
  // A round queues at least a creation and a deletion. With a limit of 16384 that is 8193 rounds
  // and at least 16386 events, past the limit. Fresh names keep the kernel from merging equal
  // neighbours.
  for (int tag = 0; tag <= limit / 2; ++tag) {
    const fs::path file = tags / ("t" + std::to_string(tag));
    writeFile(file, "0\n");
    fs::remove(file);
  }
  // Made once the kernel's queue is full: its creation was dropped.
  fs::create_directory(repositories.metadata() / "refs" / "heads" / "late");
  // Nothing touched the quiet repository; its owner appears only because the overflow reports
  // every tree.
  EXPECT_EQ(watches.readChanges(), (std::set<UUID>{busy, quiet}));
  writeFile(repositories.metadata() / "refs" / "heads" / "late" / "x", "0\n");
  // The event for "late" was lost, so this report shows that the walk after the overflow gave it a
  // watch.
  EXPECT_EQ(watches.readChanges(), std::set<UUID>{busy});
}

}  // namespace
}  // namespace vorlix
