/*
 * Exercises the atomic write against a real temporary folder, and the plain descriptor write
 * against pipes. Most write tests plant something at the destination, call the write, then check
 * three things: the result, what now stands at the destination, and that no temporary file
 * remains. The swap tests use the hook that runs between closing the new file and the second look
 * at the destination, which makes the timing repeatable without a second thread. The last test
 * covers path resolution for names that do not exist yet.
 */
#include "agent/safety/files/AgentSafeWrite.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/FileDescriptor.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using AgentSafeWrite::Error;
using ::testing::IsEmpty;
using testing::readFile;
using testing::writeFile;

// Lists direct entries only, so a test that involves several folders has to ask about each one.
std::vector<std::string> temporariesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(".vorlix.tmp.")) names.push_back(entry.path().filename());
  }
  return names;
}

mode_t modeOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  // The mask drops the file type and keeps set-id and sticky bits with the permissions.
  return status.st_mode & 07777;
}

mode_t currentUmask() {
  // umask can be read only by setting it, so a placeholder goes in and the old value is put back
  // straight after.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

struct AgentSafeWriteTest : ::testing::Test {
  // The canonical form is needed because the path resolution test compares real paths, and the
  // temporary folder may itself be reached through a link. `folder` must stay declared before
  // `root`, which is built from it.
  AgentSafeWriteTest() : root(fs::canonical(folder.path())) {}

  testing::TemporaryFolder folder;
  fs::path root;
};

TEST(AgentSafeWriteError, DescribesEachCaseWithTheErrnoText) {
  struct Case {
    Error error;
    std::string description;
  };
  // The close case has text after the errno, and the two refusals carry no errno text at all.
  const std::vector<Case> cases{
      {Error(Error::Kind::openFailed, ENOENT), "open(2) failed: No such file or directory (errno 2)"},
      {Error(Error::Kind::writeFailed, ENOSPC), "write(2) failed: No space left on device (errno 28)"},
      {Error(Error::Kind::closeFailed, EIO), "close(2) failed: Input/output error (errno 5) (buffered I/O error)"},
      {Error(Error::Kind::renameFailed, EISDIR), "rename(2) failed: Is a directory (errno 21)"},
      {Error(Error::Kind::destinationIsSymlink), "Refusing to write through a symlink at the destination."},
      {Error(Error::Kind::parentIsSymlink), "Refusing to write into a directory whose final component is a symlink."},
  };
  for (const Case& row : cases) EXPECT_EQ(row.error.description(), row.description);
}

TEST_F(AgentSafeWriteTest, ReplacesTheFileByRenameSoAHardLinkKeepsTheOldBytes) {
  const fs::path target = root / "notes.txt";
  writeFile(target, "old and longer than the new bytes");
  // The second name keeps hold of the old file. Writing in place would change the bytes seen
  // through both names, while a rename gives only the target a new file.
  fs::create_hard_link(target, root / "old-name");
  ASSERT_TRUE(AgentSafeWrite::writeAtomically("new", target));
  EXPECT_EQ(readFile(target), "new");
  EXPECT_EQ(readFile(root / "old-name"), "old and longer than the new bytes");
  EXPECT_THAT(temporariesIn(root), IsEmpty());
}

TEST_F(AgentSafeWriteTest, ZeroBytesMakeAnEmptyFile) {
  ASSERT_TRUE(AgentSafeWrite::writeAtomically("", root / "empty"));
  EXPECT_EQ(readFile(root / "empty"), "");
}

TEST_F(AgentSafeWriteTest, KeepsARegularFilesPermissionBitsAndGivesOthersTheirOwn) {
  // Computed rather than fixed, since the umask depends on who runs the test: 022 gives 0644.
  const mode_t fresh = 0666 & ~currentUmask();
  struct Case {
    const char* what;
    // What stands at the destination before the write.
    std::function<void(const fs::path&)> plant;
    mode_t expected;
  };
  // chmod follows each writeFile so that the umask cannot alter the planted mode. 05710 is
  // set-user-id 04000, sticky 01000 and 0710. The pipe's 0644 is not carried over because it is
  // not a regular file, which leaves the 0600 the temporary was created with.
  const std::vector<Case> cases{
      {"a new file", [](const fs::path&) {}, fresh},
      {"an executable", [](const fs::path& path) { writeFile(path, "x"), ::chmod(path.c_str(), 0755); }, 0755},
      {"a private file", [](const fs::path& path) { writeFile(path, "x"), ::chmod(path.c_str(), 0600); }, 0600},
      {"set-user-id and sticky bits", [](const fs::path& path) { writeFile(path, "x"), ::chmod(path.c_str(), 05710); },
       05710},
      {"a named pipe", [](const fs::path& path) { ::mkfifo(path.c_str(), 0644); }, 0600},
  };
  for (const Case& row : cases) {
    // The description doubles as the file name, so no case sees another's file.
    const fs::path target = root / row.what;
    row.plant(target);
    ASSERT_TRUE(AgentSafeWrite::writeAtomically("bytes", target)) << row.what;
    EXPECT_EQ(modeOf(target), row.expected) << row.what;
    EXPECT_EQ(readFile(target), "bytes") << row.what;
  }
}

TEST_F(AgentSafeWriteTest, RefusesALinkAtTheDestinationAndLeavesLinkAndTarget) {
  writeFile(root / "target", "kept");
  fs::create_symlink(root / "target", root / "link");
  const auto written = AgentSafeWrite::writeAtomically("new", root / "link");
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), Error(Error::Kind::destinationIsSymlink));
  // Renaming over the link would have left a regular file here, so this shows that the refusal
  // came before any replacement.
  EXPECT_TRUE(fs::is_symlink(root / "link"));
  EXPECT_EQ(readFile(root / "target"), "kept");
  EXPECT_THAT(temporariesIn(root), IsEmpty());
}

TEST_F(AgentSafeWriteTest, RefusesAFolderThatIsALinkButNotALinkHigherUp) {
  fs::create_directories(root / "real" / "sub");
  fs::create_symlink(root / "real", root / "linked");
  const auto through_parent = AgentSafeWrite::writeAtomically("new", root / "linked" / "file");
  ASSERT_FALSE(through_parent);
  EXPECT_EQ(through_parent.error(), Error(Error::Kind::parentIsSymlink));
  EXPECT_FALSE(fs::exists(root / "real" / "file"));
  EXPECT_THAT(temporariesIn(root / "real"), IsEmpty());

  // Only the last component of the folder is tested for being a link; here that is "sub", a real
  // directory, and the link above it is followed.
  ASSERT_TRUE(AgentSafeWrite::writeAtomically("new", root / "linked" / "sub" / "file"));
  EXPECT_EQ(readFile(root / "real" / "sub" / "file"), "new");
}

TEST_F(AgentSafeWriteTest, AMissingFolderFailsToOpen) {
  const auto written = AgentSafeWrite::writeAtomically("new", root / "missing" / "file");
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().description(), "open(2) failed: No such file or directory (errno 2)");
  // The write does not create missing folders.
  EXPECT_FALSE(fs::exists(root / "missing"));
}

TEST_F(AgentSafeWriteTest, AFolderAtTheDestinationFailsToRenameAndLeavesNoTemporary) {
  fs::create_directory(root / "folder");
  // A directory is not a link, so both looks at the destination pass and the temporary is fully
  // written; only the rename fails, and the guard then has a file to remove.
  const auto written = AgentSafeWrite::writeAtomically("new", root / "folder");
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), Error(Error::Kind::renameFailed, EISDIR));
  EXPECT_TRUE(fs::is_directory(root / "folder"));
  EXPECT_THAT(temporariesIn(root), IsEmpty());
}

TEST_F(AgentSafeWriteTest, ADestinationSwappedForALinkBeforeTheRenameIsRefused) {
  const fs::path target = root / "notes.txt";
  writeFile(target, "old");
  writeFile(root / "elsewhere", "theirs");
  // The first look sees a regular file, so the refusal has to come from the second one. Inside the
  // hook the temporary is closed but not yet renamed, hence exactly one.
  const auto written = AgentSafeWrite::writeAtomically("new", target, [&] {
    EXPECT_EQ(temporariesIn(root).size(), 1U);
    fs::remove(target);
    fs::create_symlink(root / "elsewhere", target);
  });
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), Error(Error::Kind::destinationIsSymlink));
  EXPECT_EQ(readFile(root / "elsewhere"), "theirs");
  EXPECT_TRUE(fs::is_symlink(target));
  EXPECT_THAT(temporariesIn(root), IsEmpty());
}

// A file size limit makes the write fail part way, as a full disk would.
TEST_F(AgentSafeWriteTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  const fs::path target = root / "notes.txt";
  writeFile(target, "old");
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  // The default action of SIGXFSZ ends the process; ignoring it lets write fail with EFBIG
  // instead.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  // Of the 64 bytes the first 8 fit, and the attempt to continue past them fails, so the temporary
  // is partly filled when the error arrives.
  small.rlim_cur = 8;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto written = AgentSafeWrite::writeAtomically(std::string(64, 'x'), target);
  ::setrlimit(RLIMIT_FSIZE, &before);
  // The limit and the signal action belong to the whole process, so both are restored before the
  // next assertion can leave the test.
  std::signal(SIGXFSZ, previous);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), Error(Error::Kind::writeFailed, EFBIG));
  EXPECT_EQ(readFile(target), "old");
  EXPECT_THAT(temporariesIn(root), IsEmpty());
}

// The folder is held open from its check on: a link swapped in for it
// afterwards leads the write nowhere else.
TEST_F(AgentSafeWriteTest, AFolderSwappedForALinkAfterItsCheckStillGetsTheWrite) {
  fs::create_directories(root / "work");
  fs::create_directories(root / "outside");
  // An open descriptor follows a directory through a rename, so the file lands in "moved",
  // although the old path now leads to "outside".
  const auto written = AgentSafeWrite::writeAtomically("new", root / "work" / "file", [&] {
    fs::rename(root / "work", root / "moved");
    fs::create_symlink(root / "outside", root / "work");
  });
  ASSERT_TRUE(written);
  EXPECT_EQ(readFile(root / "moved" / "file"), "new");
  EXPECT_FALSE(fs::exists(root / "outside" / "file"));
  EXPECT_THAT(temporariesIn(root / "outside"), IsEmpty());
}

TEST(AgentSafeWriteAll, WritesEveryByteThroughAFullPipe) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  FileDescriptor reader(ends[0]);
  FileDescriptor writer(ends[1]);
  // Larger than a pipe holds, so writes come back partial while the reader drains.
  const std::string bytes(1 << 20, 'x');
  std::string received;
  // The reader has to run alongside the write, which would otherwise block for good once the pipe
  // is full.
  std::thread drain([&] { received = readAll(reader.get()).value_or(""); });
  const auto written = AgentSafeWrite::writeAll(bytes, writer.get());
  // readAll ends only when the writing end is closed, so joining before this reset would hang.
  writer.reset();
  drain.join();
  EXPECT_TRUE(written);
  EXPECT_EQ(received.size(), bytes.size());
}

TEST(AgentSafeWriteAll, AFailedWriteCarriesItsErrno) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  FileDescriptor reader(ends[0]);
  // The reading end of a pipe is not open for writing, which gives EBADF.
  const auto written = AgentSafeWrite::writeAll("x", reader.get());
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), Error(Error::Kind::writeFailed, EBADF));
  // With no bytes to write, even an invalid descriptor reports success.
  EXPECT_TRUE(AgentSafeWrite::writeAll("", -1));
}

TEST_F(AgentSafeWriteTest, NearestExistingAncestorResolvesTheExistingPartAndKeepsTheMissingNames) {
  fs::create_directories(root / "real" / "dir");
  fs::create_symlink(root / "real", root / "linked");
  fs::create_symlink(root / "nowhere", root / "dangling");
  struct Case {
    fs::path path;
    std::optional<std::string> expected;
  };
  // In "linked/dir/../x" the ".." cancels "dir" before links are followed, leaving "linked/x" and
  // so "real/x". A dangling link gives nothing, both as the last name and as a folder on the way.
  const std::vector<Case> cases{
      {root / "real" / "dir", (root / "real" / "dir").string()},
      {root / "real" / "dir" / "new" / "file.txt", (root / "real" / "dir" / "new" / "file.txt").string()},
      {root / "linked" / "dir" / "new" / "file.txt", (root / "real" / "dir" / "new" / "file.txt").string()},
      {root / "linked" / "dir" / ".." / "x", (root / "real" / "x").string()},
      {root / "dangling", std::nullopt},
      {root / "dangling" / "file", std::nullopt},
  };
  for (const Case& row : cases) EXPECT_EQ(AgentSafeWrite::nearestExistingAncestor(row.path), row.expected) << row.path;
}

}  // namespace
}  // namespace vorlix
