// The ssh-cache action through the built program: one run per operation on
// a cache in the run's own state folder, and util-linux flock as another
// process holding the cache's lock.

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "VorlixRun.h"

namespace {

using nimbrel::testing::readFile;
using nimbrel::testing::writeFile;
using nimbrel::tools::testing::shellWord;
using nimbrel::tools::testing::VorlixHome;
using nimbrel::tools::testing::VorlixRun;

// The tests drive the cache action through the fixture's expect, which runs it once and compares
// exit status, standard output and standard error with one of these values. State passes from run
// to run only through the cache file in the fixture's home, so the order of the calls within a
// test matters. Tests also read and write that file directly, to plant entries or to prove that a
// failed run left it alone.
struct Expected {
  int status;
  std::string out;
  std::string err = "";
};

class VorlixSshCache : public ::testing::Test {
 protected:
  void expect(const std::string& options, const Expected& expected, const VorlixHome::Options& how = {}) {
    const VorlixRun run = home.run("+ssh-cache " + options, how);
    EXPECT_EQ(run.status, expected.status) << options;
    EXPECT_EQ(run.out, expected.out) << options;
    EXPECT_EQ(run.err, expected.err) << options;
  }

  // Must stay declared before cache, whose initializer reads home.directory; members are
  // initialized in the order of declaration.
  VorlixHome home;
  const std::string cache = home.directory / "state/nimbrel/ssh_cache";
};

TEST_F(VorlixSshCache, AddsListsChecksRemovesAndClears) {
  expect("", {0, "No hosts in cache.\n"});
  expect("--add=example.com", {0, "Added 'example.com' to cache.\n"});
  expect("--add=example.com", {0, "Updated 'example.com' cache entry.\n"});
  expect("--host=example.com", {0, "'example.com' has Nimbrel terminfo installed.\n"});
  expect("--host=other.example", {1, "'other.example' does not have Nimbrel terminfo installed.\n"});

  // The ages are whole days: 36 hours is 129600 seconds, one full day of 86400 and a half, so
  // "yesterday". The box line has no third field and is still listed. The entries go in after
  // example.com and out of order, so the listing has to sort by name.
  const std::time_t now = std::time(nullptr);
  writeFile(cache, readFile(cache) + "user@old|" + std::to_string(now - 10 * 86400) + "|xterm-nimbrel\n" + "box|" +
                       std::to_string(now - 36 * 3600) + "\n");
  expect("", {0,
              "Cached hosts (3):\n"
              "  box (yesterday)\n"
              "  example.com (today)\n"
              "  user@old (10 days ago)\n"});
  expect("--expire-days=30",
         {0, "Cached hosts (3):\n  box (yesterday)\n  example.com (today)\n  user@old (10 days ago)\n"});

  expect("--remove=box", {0, "Removed 'box' from cache.\n"});
  // Removing a host that is no longer there gives the same message and status as the first time.
  expect("--remove=box", {0, "Removed 'box' from cache.\n"});
  expect("--host=box", {1, "'box' does not have Nimbrel terminfo installed.\n"});
  // Clearing wins over adding: no "Added" line appears and no file is left.
  expect("--clear --add=another", {0, "Cache cleared.\n"});
  EXPECT_FALSE(std::filesystem::exists(cache));
}

TEST_F(VorlixSshCache, AnInvalidHostGetsItsTwoLines) {
  expect(shellWord("--add=bad host"),
         {1, "", "Error: Invalid hostname format 'bad host'\nExpected format: hostname or user@hostname\n"});
  expect("--expire-days=soon", {1, ""});
}

TEST_F(VorlixSshCache, AddingWhileFlockHoldsTheCacheIsBusy) {
  expect("--add=example.com", {0, "Added 'example.com' to cache.\n"});
  const std::string before = readFile(cache);
  // The text in before precedes the program's command, so flock locks the cache file and runs the
  // program as its child while holding it.
  expect("--add=other.example", {1, "", "Error: Cache is busy, try again\n"}, {.before = "flock " + shellWord(cache)});
  EXPECT_EQ(readFile(cache), before);
}

TEST_F(VorlixSshCache, AWriteFailingBeforeTheRenameLeavesTheOldCache) {
  // 14 + 200 + 1 = 215 bytes, so this entry alone is over the 150 byte limit set below.
  const std::string old = "example.com|1|" + std::string(200, 'x') + "\n";
  writeFile(cache, old);
  // Room in a file for the message but not for the new cache; a write past
  // it fails instead of ending the process.
  expect("--add=other.example", {1, "", "Error: Unable to add 'other.example' to cache. Error: error.FileTooBig\n"},
         {.before = "trap '' XFSZ; prlimit --fsize=150"});
  EXPECT_EQ(readFile(cache), old);
  // One entry in the folder means that no temporary file stayed behind beside the cache.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.directory / "state/nimbrel"), {}), 1);
}

}  // namespace
