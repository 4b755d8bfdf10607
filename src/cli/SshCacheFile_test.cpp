/*
 * Checks save and fixPermissions on real files in temporary directories. Each save test passes
 * fixedClock, so the expected lines and ages are constants. Besides the bytes written, several
 * tests look at the file names in the directory and at the permission bits, because a refused or
 * failed save must leave the old file and nothing beside it.
 */
#include "cli/SshCacheFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "support/FileSizeLimit.h"
#include "support/TemporaryDirectory.h"
#include "support/TemporaryHome.h"

namespace nimbrel::cli::sshCache {
namespace {

using testing::FileSizeLimit;
using testing::readFile;
using testing::TemporaryDirectory;
using testing::writeFile;

constexpr std::int64_t now = 1'700'000'000;
std::int64_t fixedClock() noexcept { return now; }

mode_t permissions(const std::string& path) {
  struct stat status;
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

// Compared with a list of one name, this shows that no temporary file stays behind.
std::vector<std::string> filesIn(const TemporaryDirectory& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

TEST(SshCacheSave, WritesEveryEntryAsALine) {
  TemporaryDirectory directory;
  const std::string cache = directory / "ssh-cache";
  // The key with colons, the time before 1970 and the smallest int64 show that only the bars
  // divide a line and that the widest number is written whole. No limit is given, so none is left
  // out.
  const Entry entries[] = {{"user@host", now - 10, "xterm-256color"},
                           {"::1", -5, "value with | and spaces"},
                           {"old", std::numeric_limits<std::int64_t>::min(), ""}};
  ASSERT_TRUE(save(cache, entries, std::nullopt, fixedClock));
  EXPECT_EQ(readFile(cache),
            "user@host|1699999990|xterm-256color\n"
            "::1|-5|value with | and spaces\n"
            "old|-9223372036854775808|\n");
  EXPECT_EQ(permissions(cache), 0600u);
  EXPECT_EQ(filesIn(directory), std::vector<std::string>{"ssh-cache"});
}

TEST(SshCacheSave, LeavesOutEntriesOlderThanTheLimit) {
  TemporaryDirectory directory;
  const std::string cache = directory / "ssh-cache";
  const Entry entries[] = {
      {"a", now - 86'399, "kept: 0 whole days"},
      {"b", now - 86'400, "left out: 1 whole day"},
      {"c", now + 86'400 * 400, "kept: from the future"},
      {"d", std::numeric_limits<std::int64_t>::min(), "left out: the age overflows"},
      {"e", -5, "left out: long ago"},
  };
  // At limit 0 an entry goes once its age reaches one whole day: 86399 / 86400 is 0 and stays,
  // 86400 / 86400 is 1 and goes. The entry from the future has an age of -400 days.
  ASSERT_TRUE(save(cache, entries, 0, fixedClock));
  EXPECT_EQ(readFile(cache), "a|1699913601|kept: 0 whole days\nc|1734560000|kept: from the future\n");
  // At limit 1 the entry of exactly one day stays, since 1 is not more than 1; the one at -5 is
  // 19675 days old and still goes.
  ASSERT_TRUE(save(cache, entries, 1, fixedClock));
  EXPECT_EQ(readFile(cache),
            "a|1699913601|kept: 0 whole days\n"
            "b|1699913600|left out: 1 whole day\n"
            "c|1734560000|kept: from the future\n");
}

TEST(SshCacheSave, ReplacesAWorldReadableFileWithAnOwnerOnlyOne) {
  TemporaryDirectory directory;
  const std::string cache = directory / "ssh-cache";
  writeFile(cache, "old|1|x\n");
  ASSERT_EQ(::chmod(cache.c_str(), 0644), 0);
  const Entry entries[] = {{"host", 2, "y"}};
  // The mode comes from the new file that takes the old one's name, so 0644 does not survive.
  ASSERT_TRUE(save(cache + "/", entries, std::nullopt, fixedClock)) << "a trailing slash is ignored";
  EXPECT_EQ(readFile(cache), "host|2|y\n");
  EXPECT_EQ(permissions(cache), 0600u);
}

// A line break would make more entries than were given; "|" in a key would
// move the fields.
TEST(SshCacheSave, RefusesTextsThatForgeEntries) {
  TemporaryDirectory directory;
  const std::string cache = directory / "ssh-cache";
  writeFile(cache, "old|1|x\n");
  // Written as given, the first would become the lines host|1|a and evil|1|b. Each array holds one
  // entry, so every case is refused on its own account.
  const Entry forged[][1] = {{{"host", 1, "a\nevil|1|b"}}, {{"host", 1, "a\rb"}}, {{"ho\nst", 1, "a"}},
                             {{"host|9", 1, "a"}}};
  for (const auto& entries : forged) {
    EXPECT_EQ(save(cache, entries, std::nullopt, fixedClock).error(), Error::InvalidData);
  }
  EXPECT_EQ(readFile(cache), "old|1|x\n");
  EXPECT_EQ(filesIn(directory), std::vector<std::string>{"ssh-cache"});
}

TEST(SshCacheSave, AFailedWriteLeavesTheOldFile) {
  TemporaryDirectory directory;
  const std::string cache = directory / "ssh-cache";
  const std::string old = "old|1|" + std::string(100, 'x') + "\n";
  writeFile(cache, old);
  const std::string value(10'000, 'v');
  const Entry entries[] = {{"host", 1, value}};
  Result<void> saved;
  {
    // The limit of 64 bytes is far below the 10000 of the value, so the write fails; the inner
    // scope ends the limit before the files are read back.
    const FileSizeLimit limit(64);
    saved = save(cache, entries, std::nullopt, fixedClock);
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(readFile(cache), old);
  EXPECT_EQ(filesIn(directory), std::vector<std::string>{"ssh-cache"});
}

TEST(SshCacheSave, Paths) {
  TemporaryDirectory directory;
  const Entry entries[] = {{"host", 1, "v"}};
  // The first two paths name no file inside a directory and get the cache's own error; the last
  // two keep the error that replaceFile returned.
  EXPECT_EQ(save("ssh-cache", entries, std::nullopt, fixedClock).error(), Error::InvalidCachePath);
  EXPECT_EQ(save("/", entries, std::nullopt, fixedClock).error(), Error::InvalidCachePath);
  EXPECT_EQ(save(directory / "missing/ssh-cache", entries, std::nullopt, fixedClock).error(), Error::FileNotFound);
  EXPECT_EQ(save(std::string(1024, 'd') + "/ssh-cache", entries, std::nullopt, fixedClock).error(), Error::NameTooLong);
}

TEST(SshCachePermissions, MakesTheFileOwnerOnly) {
  TemporaryDirectory directory;
  const std::string path = directory / "ssh-cache";
  writeFile(path, "");
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  // Changing the mode takes ownership of the file, not write access, so a read-only descriptor is
  // enough.
  const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_TRUE(fixPermissions(file));
  ::close(file);
  EXPECT_EQ(permissions(path), 0600u);
}

// A descriptor that can only be looked at: any change would fail, so success
// shows that a file already 0600 is not touched.
TEST(SshCachePermissions, LeavesAnOwnerOnlyFileAlone) {
  TemporaryDirectory directory;
  const std::string path = directory / "ssh-cache";
  writeFile(path, "");
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  // With O_PATH, fstat works but fchmod fails with EBADF.
  const int look_only = ::open(path.c_str(), O_PATH | O_CLOEXEC);
  EXPECT_TRUE(fixPermissions(look_only));
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  EXPECT_EQ(fixPermissions(look_only).error(), Error::Unexpected) << "the change was tried and refused";
  ::close(look_only);
  EXPECT_EQ(fixPermissions(-1).error(), Error::Unexpected) << "the status read fails";
}

}  // namespace
}  // namespace nimbrel::cli::sshCache
