/*
 * Exercises atomic replacement and the sweep of leftovers on real files in temporary folders. Most
 * tests end by listing the folder, because a leftover temporary file or a wrongly removed
 * neighbour shows only there. The sweep tests set file times relative to instanceStart(), the
 * limit the sweep compares with, so they need not wait for files to age.
 */
#include "base/AtomicWrite.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/DefaultsFile.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using testing::readFile;
using testing::writeFile;

// Sorted because a directory iterator gives entries in no particular order.
std::vector<std::string> entriesOf(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::ranges::sort(names);
  return names;
}

TEST(AtomicWrite, ReplacesTheFileWholeWithAPrivateOne) {
  const testing::TemporaryFolder folder;
  const std::filesystem::path target = folder.path() / "index.json";
  writeFile(target, "old and longer than the new bytes");
  ::chmod(target.c_str(), 0644);
  ASSERT_TRUE(writeFileAtomically(target, "new"));
  EXPECT_EQ(readFile(target), "new");
  struct stat status{};
  ASSERT_EQ(::stat(target.c_str(), &status), 0);
  // The old file's 0644 goes with it: the rename puts a new file, made in 0600, under the name.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_THAT(entriesOf(folder.path()), ElementsAre("index.json"));
}

TEST(AtomicWrite, AFailureLeavesTheTargetAsItWasAndNoTemporaryFile) {
  const testing::TemporaryFolder folder;
  // A folder in the target's place cannot be renamed over.
  std::filesystem::create_directories(folder.path() / "taken" / "inside");
  // The rows fail at different steps. In a missing folder the temporary file cannot even be
  // created, which gives ENOENT. For "taken" it is created and written beside the folder, then the
  // rename fails with EISDIR and the file has to be removed again.
  const struct {
    const char* target;
    int error;
  } rows[] = {
      {"missing/index.json", ENOENT},
      {"taken", EISDIR},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.target);
    const std::filesystem::path target = folder.path() / row.target;
    const Expected<void> written = writeFileAtomically(target, "bytes");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().domain, "POSIX");
    EXPECT_EQ(written.error().code, row.error);
    EXPECT_EQ(written.error().message, "cannot write " + target.string() + ": " + std::strerror(row.error));
  }
  EXPECT_THAT(entriesOf(folder.path()), ElementsAre("taken"));
  // The folder in the target's place keeps its content too.
  EXPECT_THAT(entriesOf(folder.path() / "taken"), ElementsAre("inside"));
}

// A file last changed `age` before this process started.
void writeAged(const std::filesystem::path& path, std::chrono::seconds age) {
  writeFile(path, "left by a write cut short");
  // Set after the write, which would itself bring the time up to now.
  std::filesystem::last_write_time(path, instanceStart() - age);
}

TEST(AtomicWrite, AStoreFirstLoadingSweepsTheStaleTemporariesOfItsFileOnly) {
  const testing::TemporaryFolder folder;
  using namespace std::chrono_literals;
  for (const char* stale : {"defaults.json.tmp-0123456789abcdef", "defaults.json.tmp-ffffffff00000000"}) {
    writeAged(folder.path() / stale, 3600s);
  }
  // One second is enough, as the sweep takes whatever is strictly earlier than the start.
  writeAged(folder.path() / "defaults.json.tmp-00000000000000aa", 1s);
  // These are as old as the stale ones, so only their names, or for defaults.json.lock the lack of
  // the infix, can save them. The last one has the infix and 16 digits but an empty target name.
  const std::vector<std::string> kept = {
      "defaults.json",
      "defaults.json.tmp-0123456789abcde",    // 15 digits
      "defaults.json.tmp-0123456789abcdef0",  // 17 digits
      "defaults.json.tmp-0123456789ABCDEF",   // not as written
      "defaults.json.tmp-0123456789abcdeg",
      "defaults.json.tmp0123456789abcdef",
      "defaults.json.tmp-",
      "defaults.json.lock",
      "old-defaults.json.tmp-0123456789abcdef",  // another file's
      "session.json.tmp-0123456789abcdef",
      ".tmp-0123456789abcdef",
  };
  for (const std::string& name : kept) writeAged(folder.path() / name, 3600s);
  // The name fits, but the sweep removes regular files only.
  std::filesystem::create_directory(folder.path() / "defaults.json.tmp-abcdefabcdefabcd");
  // A writer at work in another process since this one started.
  writeFile(folder.path() / "defaults.json.tmp-fedcba9876543210", "being written");
  writeFile(folder.path() / "defaults.json", "{}");

  // The test does not call the sweep itself: by the end of the first read() the store must have
  // done it.
  const DefaultsFile defaults(folder.path());
  (void)defaults.read();
  std::vector<std::string> expected = kept;
  expected.push_back("defaults.json.tmp-abcdefabcdefabcd");
  expected.push_back("defaults.json.tmp-fedcba9876543210");
  // The two additions went to the end, while entriesOf() returns sorted names.
  std::ranges::sort(expected);
  EXPECT_EQ(entriesOf(folder.path()), expected);

  // Loaded again in the same process, it leaves a new leftover to the next.
  writeAged(folder.path() / "defaults.json.tmp-0123456789abcdef", 3600s);
  (void)defaults.read();
  // The name and age are those of a file swept above; it stays because the sweep for a target runs
  // once per process.
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "defaults.json.tmp-0123456789abcdef"));
}

TEST(AtomicWrite, AFolderSweepTakesTheTemporariesOfTheTargetsItNames) {
  const testing::TemporaryFolder folder;
  using namespace std::chrono_literals;
  writeAged(folder.path() / "A.vt.tmp-0123456789abcdef", 60s);
  writeAged(folder.path() / "B.vt.tmp-0123456789abcdef", 60s);
  writeAged(folder.path() / "notes.txt.tmp-0123456789abcdef", 60s);
  writeAged(folder.path() / "A.vt", 60s);
  writeFile(folder.path() / "C.vt.tmp-0123456789abcdef", "being written");
  // The predicate is given the target's name, with the infix and digits cut off: "A.vt" for
  // "A.vt.tmp-0123456789abcdef". The finished A.vt has no such ending and is passed over before
  // the predicate is asked, and C's temporary file is newer than the start.
  sweepStaleTemporariesIn(folder.path(), [](std::string_view name) { return name.ends_with(".vt"); });
  EXPECT_THAT(entriesOf(folder.path()), ElementsAre("A.vt", "C.vt.tmp-0123456789abcdef", "notes.txt.tmp-0123456789abcdef"));
}

TEST(AtomicWrite, KeepingTheModeSetsARegularFilesBitsExactlyAndGivesANewFileTheUsualOnes) {
  const testing::TemporaryFolder folder;
  // The umask belongs to the whole process, so the old one is kept to be put back; a fixed 022
  // makes the expected modes independent of the environment.
  const mode_t mask = ::umask(022);
  const std::filesystem::path shared = folder.path() / "shared.md";
  writeFile(shared, "old");
  // Bits the umask would take from a file made with them.
  ::chmod(shared.c_str(), 0664);
  ASSERT_TRUE(writeFileAtomicallyKeepingMode(shared, "new"));
  const std::filesystem::path fresh = folder.path() / "fresh.md";
  ASSERT_TRUE(writeFileAtomicallyKeepingMode(fresh, "new"));
  ::umask(mask);

  struct stat status{};
  ASSERT_EQ(::stat(shared.c_str(), &status), 0);
  // Creation under this umask could not give 0664, since 0664 less 022 is 0644; the bits are set
  // on the open file before the rename.
  EXPECT_EQ(status.st_mode & 07777, 0664U);
  ASSERT_EQ(::stat(fresh.c_str(), &status), 0);
  // There was no file whose mode could be kept, so this is 0666 less 022.
  EXPECT_EQ(status.st_mode & 07777, 0644U);
  EXPECT_EQ(readFile(shared), "new");
  EXPECT_THAT(entriesOf(folder.path()), ElementsAre("fresh.md", "shared.md"));
}

}  // namespace
}  // namespace vorlix
