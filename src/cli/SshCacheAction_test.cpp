/*
 * Drives the whole action on real files: a test sets up the cache file, runs operations through
 * the fixture and compares status, output and error text, then often the file itself. The
 * environment points into a temporary folder and the clock stands still, so written timestamps and
 * ages are known beforehand. Later tests hold the file's lock, cap the file size, put a folder in
 * the file's place or fork two writers to reach the failure and retry paths.
 */
#include "cli/SshCacheAction.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "base/TestWriters.h"
#include "platform/TestEnvironment.h"
#include "support/FileContents.h"
#include "support/FileSizeLimit.h"
#include "support/TemporaryDirectory.h"

namespace nimbrel::cli::sshCache {
namespace {

using nimbrel::testing::readFile;
using nimbrel::testing::writeFile;

constexpr std::int64_t now = 1'700'000'000;
std::int64_t fixedClock() noexcept { return now; }

// Compared as a whole, so a message on the wrong stream or an extra line fails a test just as a
// wrong status does.
struct Outcome {
  Result<std::uint8_t> status;
  std::string out;
  std::string err;

  friend bool operator==(const Outcome&, const Outcome&) = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print an Outcome in a failed
// comparison.
void PrintTo(const Outcome& outcome, std::ostream* os) {
  *os << "{" << (outcome.status ? std::to_string(*outcome.status) : std::string(errorName(outcome.status.error())))
      << ", out \"" << outcome.out << "\", err \"" << outcome.err << "\"}";
}

mode_t permissions(const std::string& path) {
  struct stat status;
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  // Masks off the file type bits: 0100600 becomes 0600.
  return status.st_mode & 07777;
}

// A state folder of its own; the cache file in it is not there yet.
class SshCache : public ::testing::Test {
 protected:
  SshCache() { environment.variables = {{"HOME", directory / "home"}, {"XDG_STATE_HOME", directory / "state"}}; }

  Outcome run(const SshCacheOptions& options) {
    input::testing::StringWriter out;
    input::testing::StringWriter err;
    const Result<std::uint8_t> status = sshCache::run(options, {environment, fixedClock}, out, err);
    return {status, out.text, err.text};
  }

  static SshCacheOptions operation(args::Text SshCacheOptions::*field, std::string_view host) {
    SshCacheOptions options;
    (options.*field).value = host;
    return options;
  }
  Outcome add(std::string_view host) { return run(operation(&SshCacheOptions::add, host)); }
  Outcome remove(std::string_view host) { return run(operation(&SshCacheOptions::remove, host)); }
  Outcome check(std::string_view host) { return run(operation(&SshCacheOptions::host, host)); }
  Outcome list() { return run({}); }
  Outcome clear() {
    SshCacheOptions options;
    options.clear.value = true;
    return run(options);
  }

  bool cacheExists() const { return std::filesystem::exists(cache); }

  testing::TemporaryDirectory directory;
  platform::testing::TestEnvironment environment;
  // Uses `directory`, so it must stay declared after it: members are initialised in order of
  // declaration.
  const std::string cache = directory / "state/nimbrel/ssh_cache";
};

TEST_F(SshCache, WithoutACacheFile) {
  EXPECT_EQ(list(), (Outcome{0, "No hosts in cache.\n", ""}));
  EXPECT_EQ(remove("example.com"), (Outcome{0, "Removed 'example.com' from cache.\n", ""}));
  EXPECT_EQ(check("example.com"), (Outcome{1, "'example.com' does not have Nimbrel terminfo installed.\n", ""}));
  EXPECT_EQ(clear(), (Outcome{0, "Cache cleared.\n", ""}));
  EXPECT_FALSE(cacheExists());
}

TEST_F(SshCache, AddingMakesAnOwnerOnlyFileAndAddingAgainUpdatesIt) {
  EXPECT_EQ(add("user@example.com"), (Outcome{0, "Added 'user@example.com' to cache.\n", ""}));
  EXPECT_EQ(readFile(cache), "user@example.com|1700000000|xterm-nimbrel\n");
  EXPECT_EQ(permissions(cache), 0600u);
  EXPECT_EQ(permissions(directory / "state/nimbrel"), 0700u);
  // An older line with another name, to see that adding again replaces both the timestamp and the
  // name.
  writeFile(cache, "user@example.com|5|xterm-256color\n");
  EXPECT_EQ(add("user@example.com"), (Outcome{0, "Updated 'user@example.com' cache entry.\n", ""}));
  EXPECT_EQ(readFile(cache), "user@example.com|1700000000|xterm-nimbrel\n");
  EXPECT_EQ(check("user@example.com"), (Outcome{0, "'user@example.com' has Nimbrel terminfo installed.\n", ""}));
}

TEST_F(SshCache, ListsHostsInByteOrderWithTheirAges) {
  // 36 hours are 129600 seconds, which divided by 86400 gives 1; 864000 gives 10; 86399 gives 0
  // and so still counts as today. In bytes "Z" is 0x5A and "a" 0x61, and "a" precedes "ab" as its
  // prefix.
  writeFile(cache,
            "ab|" + std::to_string(now - 36 * 3600) + "\n" +           // yesterday
                "b@host|" + std::to_string(now - 10 * 86400) + "\n" +  // ten days
                "a|" + std::to_string(now) + "\n" +                    // today
                "Z|" + std::to_string(now - 86399) + "\n");            // not yet a day
  EXPECT_EQ(list(), (Outcome{0,
                             "Cached hosts (4):\n"
                             "  Z (today)\n"
                             "  a (today)\n"
                             "  ab (yesterday)\n"
                             "  b@host (10 days ago)\n",
                             ""}));
}

TEST_F(SshCache, RemovesOneHostAndKeepsTheRest) {
  writeFile(cache, "a|1|xterm-nimbrel\nb|2|xterm-nimbrel\n");
  EXPECT_EQ(remove("a"), (Outcome{0, "Removed 'a' from cache.\n", ""}));
  EXPECT_EQ(remove("a"), (Outcome{0, "Removed 'a' from cache.\n", ""})) << "also when it is not there";
  // The kept host still has timestamp 2: rewriting the file does not refresh the other entries.
  EXPECT_EQ(readFile(cache), "b|2|xterm-nimbrel\n");
  EXPECT_EQ(check("a").status, 1);
  EXPECT_EQ(check("b").status, 0);
}

TEST_F(SshCache, ClearWinsOverEveryOtherOperation) {
  writeFile(cache, "a|1|xterm-nimbrel\n");
  SshCacheOptions options = operation(&SshCacheOptions::add, "b");
  options.remove.value = "a";
  options.clear.value = true;
  EXPECT_EQ(run(options), (Outcome{0, "Cache cleared.\n", ""}));
  EXPECT_FALSE(cacheExists());
  options.clear.value = false;
  EXPECT_EQ(run(options).out, "Added 'b' to cache.\n") << "then add, before remove";
}

TEST_F(SshCache, AnInvalidHostIsExplainedAndNothingIsTouched) {
  // A "|" would split the host in two on reading, since it separates the fields of a line.
  for (const std::string_view host : {"bad host", "@example.com", "-x.example.com", "a|b"}) {
    SCOPED_TRACE(host);
    const std::string err =
        "Error: Invalid hostname format '" + std::string(host) + "'\nExpected format: hostname or user@hostname\n";
    EXPECT_EQ(add(host), (Outcome{1, "", err}));
    EXPECT_EQ(remove(host), (Outcome{1, "", err}));
    EXPECT_EQ(check(host), (Outcome{1, "", err}));
  }
  EXPECT_FALSE(std::filesystem::exists(directory / "state")) << "no folder made";
}

TEST_F(SshCache, ABusyCacheIsReportedAndLeftAsItWas) {
  writeFile(cache, "a|1|xterm-nimbrel\n");
  // A flock lock belongs to the open file, not to the process, so this second handle stands in for
  // another process and closing it ends the lock.
  const int holder = ::open(cache.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  const Outcome busy{1, "", "Error: Cache is busy, try again\n"};
  EXPECT_EQ(add("b"), busy);
  EXPECT_EQ(remove("a"), busy);
  EXPECT_EQ(check("a").status, 0) << "reading needs no lock";
  ::close(holder);
  EXPECT_EQ(readFile(cache), "a|1|xterm-nimbrel\n");
  EXPECT_EQ(add("b").status, 0);
}

TEST_F(SshCache, AWriteThatFailsBeforeTheRenameLeavesTheOldCache) {
  // 205 bytes, so writing the entries back passes the limit of 64 set below.
  const std::string old = "a|1|" + std::string(200, 'x') + "\n";
  writeFile(cache, old);
  Outcome added;
  {
    const testing::FileSizeLimit limit(64);
    added = add("b");
  }
  EXPECT_EQ(added, (Outcome{1, "", "Error: Unable to add 'b' to cache. Error: error.FileTooBig\n"}));
  Outcome removed;
  {
    const testing::FileSizeLimit limit(64);
    // "b" is not cached, yet the file is written anew, so the write error appears here too.
    removed = remove("b");
  }
  EXPECT_EQ(removed, (Outcome{1, "", "Error: Unable to remove 'b' from cache. Error: error.FileTooBig\n"}));
  EXPECT_EQ(readFile(cache), old);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory / "state/nimbrel"), {}), 1)
      << "no temporary file left";
}

TEST_F(SshCache, AnUnreadableCacheIsReportedPerOperation) {
  std::filesystem::create_directories(cache);  // a folder where the file belongs
  // A folder can be opened for reading and fails at the read; removing fails earlier, when opening
  // it for update, hence the other error name. Listing returns the error instead of printing it.
  EXPECT_EQ(check("a"), (Outcome{1, "", "Error: Unable to check host 'a' in cache. Error: error.ReadFailed\n"}));
  EXPECT_EQ(remove("a").err, "Error: Unable to remove 'a' from cache. Error: error.Unexpected\n");
  EXPECT_EQ(list().status, fail(Error::ReadFailed));
}

TEST_F(SshCache, WithoutAStateFolderTheLookupFails) {
  environment.variables.clear();
  // Now neither a variable nor an account is left to give a home folder.
  environment.accounts = platform::testing::noAccount;
  EXPECT_EQ(list().status, fail(Error::XdgLookupFailed));
}

// Two processes adding at once, each retrying while the other holds the
// lock: every host must end up in the cache, although each add replaces the
// file the other may just have locked.
TEST_F(SshCache, ConcurrentAddsLoseNoHost) {
  constexpr int hosts_per_process = 30;
  pid_t children[2];
  for (int child = 0; child < 2; ++child) {
    children[child] = ::fork();
    ASSERT_GE(children[child], 0);
    // The parent goes on to fork the next child. A child runs the code below and leaves through
    // _exit, so it does not return into the test runner.
    if (children[child] != 0) continue;
    int failures = 0;
    // The host number grows on success alone, so a busy answer repeats the same host. The cap on
    // busy answers, counted over all of a child's hosts, keeps a stuck lock from hanging the test.
    for (int host = 0; host < hosts_per_process;) {
      const Outcome added = add("host" + std::to_string(child) + "-" + std::to_string(host));
      if (added.status == 0) {
        ++host;
      } else if (added.err != "Error: Cache is busy, try again\n" || ++failures > 100'000) {
        ::_exit(1);
      }
    }
    ::_exit(0);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::istringstream lines(readFile(cache));
  std::set<std::string> hosts;
  for (std::string line; std::getline(lines, line);) hosts.insert(line.substr(0, line.find('|')));
  // A set counts a repeated host once: 2 times 30 gives 60 different names, fewer if one process
  // overwrote the other's add.
  EXPECT_EQ(hosts.size(), 2u * hosts_per_process);
}

}  // namespace
}  // namespace nimbrel::cli::sshCache
