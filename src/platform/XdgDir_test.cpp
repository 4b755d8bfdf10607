/*
 * Runs xdgDir against made-up environments and compares the path as text, or the error. A table
 * covers the order of sources and the joining of parts; the other tests cover the account's home,
 * a missing or overlong home, and failed allocation. Two of them depend on the machine's account
 * database.
 */
#include "platform/XdgDir.h"

#include <gtest/gtest.h>
#include <pwd.h>

#include <map>
#include <string>

#include "platform/TestEnvironment.h"
#include "support/TestAllocators.h"

namespace nimbrel::platform {
namespace {

using testing::TestEnvironment;
using Kind = xdg::Kind;
using Variables = std::map<std::string, std::string, std::less<>>;

// The path as text, or the error.
Result<std::string> text(const Result<AllocatedPath>& path) {
  // Carries the error over, so one comparison serves both outcomes.
  if (!path) return fail(path.error());
  return std::string(path->view());
}

TEST(XdgDir, ChoosesTheVariableOrTheDefaultBelowHome) {
  const struct {
    Kind kind;
    Variables variables;
    xdg::Options options;
    std::string expected;
  } cases[] = {
      {Kind::state, {{"HOME", "/Users/a"}}, {.subdir = "nimbrel/crash"}, "/Users/a/.local/state/nimbrel/crash"},
      {Kind::cache,
       {{"HOME", "/Users/a"}, {"XDG_CACHE_HOME", "/tmp/c/"}},
       {.subdir = "nimbrel/sentry"},
       "/tmp/c/nimbrel/sentry"},
      // Without a sub-path the variable is copied exactly.
      {Kind::config, {{"XDG_CONFIG_HOME", "/x/cfg/"}}, {}, "/x/cfg/"},
      {Kind::config, {{"XDG_CONFIG_HOME", "/x"}}, {.subdir = ""}, "/x"},
      // An empty variable counts as unset.
      {Kind::config, {{"HOME", "/h"}, {"XDG_CONFIG_HOME", ""}}, {.subdir = "nimbrel"}, "/h/.config/nimbrel"},
      {Kind::data, {{"HOME", "/h"}}, {.subdir = "com.tobrennik.nimbrel"}, "/h/.local/share/com.tobrennik.nimbrel"},
      {Kind::data, {{"XDG_DATA_HOME", "/d"}}, {}, "/d"},
      // A given home wins over every variable.
      {Kind::config,
       {{"HOME", "/a"}, {"XDG_CONFIG_HOME", "/x"}},
       {.subdir = "nimbrel", .home = "/h"},
       "/h/.config/nimbrel"},
      {Kind::cache, {}, {.home = "/h/"}, "/h/.cache"},
      // An empty HOME is kept: the path is relative.
      {Kind::cache, {{"HOME", ""}}, {.subdir = "nimbrel/sentry"}, ".cache/nimbrel/sentry"},
  };
  for (const auto& c : cases) {
    TestEnvironment environment;
    environment.variables = c.variables;
    // The expected text doubles as the failure message, since the cases have no names.
    EXPECT_EQ(text(xdgDir(heapAllocator(), environment, c.kind, c.options)), c.expected) << c.expected;
  }
}

TEST(XdgDir, TakesTheAccountHomeWhenHomeIsUnset) {
  // TestEnvironment defaults to the same user id and has no `accounts` function, so both sides ask
  // the real database.
  const passwd* const account = getpwuid(getuid());
  ASSERT_NE(account, nullptr);
  EXPECT_EQ(text(xdgDir(heapAllocator(), TestEnvironment{}, Kind::config, {.subdir = "nimbrel"})),
            std::string(account->pw_dir) + "/.config/nimbrel");
}

TEST(XdgDir, FailsWithoutAHomeOrWhenItIsTooLong) {
  const std::optional<uid_t> stranger = testing::userWithoutAccount();
  if (!stranger) GTEST_SKIP() << "every user id tried has an account";
  TestEnvironment homeless;
  // With no variables set, only the account entry could supply a home, and this user has none.
  homeless.uid = *stranger;
  EXPECT_EQ(text(xdgDir(heapAllocator(), homeless, Kind::state, {})), fail(Error::NoHomeDir));

  TestEnvironment long_home;
  // A slash and 1023 letters are 1024 bytes, the longest home accepted; the letter appended below
  // makes 1025.
  long_home.variables["HOME"] = "/" + std::string(1023, 'h');
  EXPECT_TRUE(xdgDir(heapAllocator(), long_home, Kind::state, {}));
  long_home.variables["HOME"] += "h";
  EXPECT_EQ(text(xdgDir(heapAllocator(), long_home, Kind::state, {})), fail(Error::BufferTooSmall));
}

TEST(XdgDir, FailsWhenMemoryRunsOut) {
  TestEnvironment environment;
  // With HOME set, finding the directory succeeds and only the allocation for the joined path is
  // left to fail.
  environment.variables["HOME"] = "/h";
  nimbrel::testing::FailingAllocator allocator(1);
  EXPECT_EQ(text(xdgDir(allocator, environment, Kind::config, {})), fail(Error::OutOfMemory));
}

}  // namespace
}  // namespace nimbrel::platform
