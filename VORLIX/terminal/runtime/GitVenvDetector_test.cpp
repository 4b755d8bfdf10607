/*
 * Runs the detector against repositories made by the real git and against HEAD and ".git" files
 * written by hand. The hand-written ones reach cases git would not readily produce, such as short
 * heads, FIFOs and invalid text. Cache behaviour is seen from outside: a file is rewritten with
 * its modification time kept, so an old label means a cached answer and a new one means that HEAD
 * was read.
 */
#include "terminal/runtime/GitVenvDetector.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

// git with no configuration of the machine's or the user's, for every git
// of `arguments`.
std::string git(const fs::path& folder, const std::string& arguments) {
  // The folder stands in single quotes, so its path must not contain one. The identity lets
  // commits work without any configuration, and protocol.file.allow lets a submodule be cloned
  // from a local path. The closing redirection covers just the last command of a chain.
  const std::string command =
      "cd '" + folder.string() +
      "' && export GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_COUNT=4 "
      "GIT_CONFIG_KEY_0=user.name GIT_CONFIG_VALUE_0=t GIT_CONFIG_KEY_1=user.email GIT_CONFIG_VALUE_1=t@t "
      "GIT_CONFIG_KEY_2=init.defaultBranch GIT_CONFIG_VALUE_2=main "
      "GIT_CONFIG_KEY_3=protocol.file.allow GIT_CONFIG_VALUE_3=always && git " +
      arguments + " 2>/dev/null";
  std::string out;
  FILE* const pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[512];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  // The status is that of the whole chain, so a failing step joined by && fails the test here.
  EXPECT_EQ(::pclose(pipe), 0) << command;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// A repository with one commit.
fs::path repository(const fs::path& folder) {
  fs::create_directories(folder);
  // An empty commit is enough: detaching HEAD and adding a worktree need a commit to point at.
  git(folder, "init -q && git commit -q --allow-empty -m one");
  return folder;
}

// The temporary stream closes at the end of the statement, so the text is on file before a caller
// sets the time.
void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::trunc) << text; }

struct timespec modified(const fs::path& path) {
  struct stat status{};
  EXPECT_EQ(::stat(path.c_str(), &status), 0);
  return status.st_mtim;
}

// Rewrites a file and gives it back the modification time it had.
void rewriteKeepingTime(const fs::path& path, const std::string& text) {
  const struct timespec before = modified(path);
  write(path, text);
  // The first element is the access time, the second the modification time the detector compares.
  const struct timespec times[2] = {before, before};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

void touchLater(const fs::path& path) {
  struct timespec later = modified(path);
  // At 999'999'999 this wraps to 0 without carrying into the seconds, which makes the time
  // earlier. That still serves, because the detector looks for a different time, not a later one.
  later.tv_nsec = (later.tv_nsec + 1) % 1'000'000'000;
  const struct timespec times[2] = {later, later};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(GitVenvDetector, LabelsWhatGitMade) {
  const testing::TemporaryFolder root;
  const fs::path main_repository = repository(root.path() / "app");
  fs::create_directories(main_repository / "src/deep");
  GitVenvDetector detector;
  EXPECT_EQ(detector.branch((main_repository / "src/deep").string()), "main");
  EXPECT_EQ(detector.branch((main_repository / "src/./deep/../deep/").string()), "main");

  // The checkout rewrites HEAD, so the same detector has to notice the change despite the label it
  // has cached.
  git(main_repository, "checkout -q -b feature/login");
  EXPECT_EQ(detector.branch(main_repository.string()), "login");

  git(main_repository, "checkout -q --detach");
  EXPECT_EQ(detector.branch(main_repository.string()), "@" + git(main_repository, "rev-parse --short=7 HEAD"));

  // A linked worktree has a HEAD of its own, named by its ".git" file.
  git(main_repository, "worktree add -q -b side ../side");
  EXPECT_EQ(detector.branch((root.path() / "side").string()), "side");

  // A submodule's ".git" file names its folder relative to itself.
  const fs::path library = repository(root.path() / "library");
  git(library, "checkout -q -b lib-branch");
  // Going back to main first keeps the outer label different from the submodule's. The clone
  // checks out the branch the library has checked out, lib-branch.
  git(main_repository, "checkout -q main && git submodule add -q '" + library.string() + "' vendor/library");
  // Makes sure the lookup below goes through a ".git" file and not a folder.
  ASSERT_TRUE(fs::is_regular_file(main_repository / "vendor/library/.git"));
  EXPECT_EQ(detector.branch((main_repository / "vendor/library").string()), "lib-branch");
  EXPECT_EQ(detector.branch((main_repository / "vendor").string()), "main");
}

TEST(GitVenvDetector, GivesNothingOutsideARepositoryOrForAShortHead) {
  const testing::TemporaryFolder root;
  GitVenvDetector detector;
  EXPECT_EQ(detector.branch(std::nullopt), std::nullopt);
  EXPECT_EQ(detector.branch(""), std::nullopt);
  // Holds as long as no folder above the temporary one, within the search depth, is a repository.
  EXPECT_EQ(detector.branch(root.path().string()), std::nullopt);
  EXPECT_EQ(detector.branch((root.path() / "no/such/folder").string()), std::nullopt);

  const fs::path head = repository(root.path() / "short") / ".git/HEAD";
  // After trimming, six characters give no label and seven do. The row of eight two-byte
  // characters keeps seven of them, 14 bytes, which shows that characters are counted and none is
  // cut in half.
  const struct {
    const char* text;
    std::optional<std::string> label;
  } heads[] = {
      {"abc", std::nullopt},
      {"abcdef\n", std::nullopt},
      {"abcdefg", "@abcdefg"},
      {"ref:refs/heads/main", "main"},
      {"  ref: \trefs/heads/a/b/c \n\n", "c"},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "@\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
      {"ref: refs/heads/\xFF", std::nullopt},  // not UTF-8
  };
  for (const auto& row : heads) {
    write(head, row.text);
    // readBranch does not use the cache, so rewriting the same file within one clock tick cannot
    // give an earlier row's label.
    EXPECT_EQ(GitVenvDetector::readBranch(head), row.label) << row.text;
  }
}

TEST(GitVenvDetector, AGitFileWithoutAGitdirLineIsPassedOver) {
  const testing::TemporaryFolder root;
  const fs::path outer = repository(root.path() / "outer");
  fs::create_directories(outer / "inner/deeper");
  GitVenvDetector detector;
  // The first text has a gitdir line, but as its second line, and the first non-empty line
  // decides. The other two have no such line at all. In each case the search goes on from inner to
  // outer.
  for (const char* text : {"not a gitdir line\ngitdir: /elsewhere\n", "", "\n\n"}) {
    write(outer / "inner/.git", text);
    EXPECT_EQ(GitVenvDetector::headFile(outer / "inner/deeper"), outer / ".git/HEAD") << text;
  }
  // Blank lines before it are dropped; blanks and tabs around the folder go.
  write(outer / "inner/.git", "\n\ngitdir: \t/repos/app/.git/worktrees/wt \n");
  // The absolute target need not exist, since headFile builds the path without looking for it.
  EXPECT_EQ(GitVenvDetector::headFile(outer / "inner"), fs::path("/repos/app/.git/worktrees/wt/HEAD"));
  write(outer / "inner/.git", "gitdir: ../.git/modules/sub");
  // The target counts from inner, where the ".git" file lies, and not from deeper, where the
  // search began.
  EXPECT_EQ(GitVenvDetector::headFile(outer / "inner/deeper"), outer / ".git/modules/sub/HEAD");
  // A FIFO is not read: it would never end.
  fs::remove(outer / "inner/.git");
  ASSERT_EQ(::mkfifo((outer / "inner/.git").c_str(), 0600), 0);
  // The FIFO counts as a ".git" that names no folder, so the search goes on to the outer
  // repository.
  EXPECT_EQ(detector.branch((outer / "inner").string()), "main");
}

TEST(GitVenvDetector, SearchesTheFolderAndThirtyOneAncestors) {
  const testing::TemporaryFolder root;
  const fs::path top = repository(root.path() / "top");
  fs::path folder = top;
  for (int level = 1; level <= 32; ++level) {
    folder /= "d";
    fs::create_directory(folder);
    GitVenvDetector detector;
    // At level 31 the folder and its 31 ancestors make 32 places, the last being top. At level 32
    // the search ends one folder below top.
    EXPECT_EQ(detector.branch(folder.string()), level <= 31 ? std::optional<std::string>("main") : std::nullopt)
        << level << " levels below";
  }
}

TEST(GitVenvDetector, ReadsHeadAgainOnlyWhenItsModificationTimeChanges) {
  const testing::TemporaryFolder root;
  const fs::path head = repository(root.path() / "repo") / ".git/HEAD";
  GitVenvDetector detector;
  EXPECT_EQ(detector.branch(head.parent_path().parent_path().string()), "main");
  // Rewritten with the same time: the cached label stands, so HEAD was not read.
  rewriteKeepingTime(head, "ref: refs/heads/other\n");
  EXPECT_EQ(detector.branch(head.parent_path().parent_path().string()), "main");
  // A nanosecond later is a new time.
  touchLater(head);
  EXPECT_EQ(detector.branch(head.parent_path().parent_path().string()), "other");

  // No label is cached like a label.
  write(head, "abc");
  EXPECT_EQ(detector.branch(head.parent_path().parent_path().string()), std::nullopt);
  rewriteKeepingTime(head, "ref: refs/heads/main\n");
  // HEAD names a branch again but keeps its time, so getting nothing shows that the missing label
  // came from the cache.
  EXPECT_EQ(detector.branch(head.parent_path().parent_path().string()), std::nullopt);
}

TEST(GitVenvDetector, TheCacheForgetsTheFirstStoredHeadFirst) {
  const testing::TemporaryFolder root;
  GitVenvDetector detector;
  // 257 repositories as git lays out their HEAD files.
  std::vector<fs::path> folders;
  // The inclusive bound makes one repository more than the cache holds; the last one, 256, is kept
  // back to force an eviction.
  for (std::size_t i = 0; i <= GitVenvDetector::cacheLimit; ++i) {
    folders.push_back(root.path() / std::to_string(i));
    fs::create_directories(folders.back() / ".git");
    // A bare ".git" folder with a HEAD will do, as the detector reads nothing else in it.
    write(folders.back() / ".git/HEAD", "ref: refs/heads/b" + std::to_string(i) + "\n");
  }
  const auto ask = [&](std::size_t i) { return detector.branch(folders[i].string()); };
  // Fills the cache exactly, in index order, so nothing is evicted yet and 0 stands first in line.
  for (std::size_t i = 0; i < GitVenvDetector::cacheLimit; ++i) ASSERT_EQ(ask(i), "b" + std::to_string(i));
  // Stored again under a new time, the first keeps its place.
  touchLater(folders[0] / ".git/HEAD");
  EXPECT_EQ(ask(0), "b0");
  // The 257th path pushes out the first stored, 0, although that one was read again just before.
  EXPECT_EQ(ask(GitVenvDetector::cacheLimit), "b256");
  // Which are still cached shows in a rewrite that keeps the time.
  for (const std::size_t i : {std::size_t{0}, std::size_t{1}}) {
    rewriteKeepingTime(folders[i] / ".git/HEAD", "ref: refs/heads/new\n");
  }
  // Has to be asked before 0: reading 0 again stores it anew and evicts 1, now the first in line.
  EXPECT_EQ(ask(1), "b1");   // still cached
  EXPECT_EQ(ask(0), "new");  // evicted: read again
}

}  // namespace
}  // namespace vorlix
