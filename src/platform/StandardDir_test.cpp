/*
 * Runs the folder lookup against temporary homes and a substitute environment, then inspects the
 * disk: what was created, with which permissions, and what was left alone. Failures are checked
 * for their error and, with counting or failing allocators, for memory still held afterwards.
 */
#include "platform/StandardDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <fstream>
#include <string>

#include "platform/TestEnvironment.h"
#include "support/TemporaryDirectory.h"
#include "support/TestAllocators.h"

namespace nimbrel::platform {
namespace {

namespace fs = std::filesystem;
using testing::TestEnvironment;

constexpr std::string_view bundle = "com.tobrennik.nimbrel";

// Copies the path out as a string, so that one comparison covers both an expected path and an
// expected error.
Result<std::string> text(const Result<AllocatedPath>& path) {
  if (!path) return fail(path.error());
  return std::string(path->view());
}

// Each test gets a fresh home, with HOME pointing to it; the XDG variables are left for the test
// to set.
class StandardDirTest : public ::testing::Test {
 protected:
  void SetUp() override { environment.variables["HOME"] = home.path().string(); }

  nimbrel::testing::TemporaryDirectory home;
  TestEnvironment environment;
};

TEST(StandardDir, MakesTheFolderButNothingBelowIt) {
  const struct {
    StandardFolder folder;
    std::string variable;
    std::optional<std::string> value;  // below the home; unset when nothing
    std::string folder_below_home;
  } cases[] = {
      {StandardFolder::application_support, "XDG_DATA_HOME", std::nullopt, ".local/share"},
      {StandardFolder::application_support, "XDG_DATA_HOME", "data/x", "data/x"},
      {StandardFolder::caches, "XDG_CACHE_HOME", std::nullopt, ".cache"},
      {StandardFolder::caches, "XDG_CACHE_HOME", "cache/", "cache"},
  };
  for (const auto& c : cases) {
    // A new home for each case keeps folders made by an earlier one from hiding a missing
    // creation.
    nimbrel::testing::TemporaryDirectory home;
    TestEnvironment environment;
    environment.variables["HOME"] = home.path().string();
    // Without a value the variable stays unset and the default below HOME is expected, such as
    // ".local/share". The value "cache/" shows that a trailing slash does not reach the result.
    if (c.value) environment.variables[c.variable] = home / *c.value;
    const fs::path made = home.path() / c.folder_below_home;

    EXPECT_EQ(text(standardDir(heapAllocator(), environment, c.folder, bundle, "config.nimbrel")),
              (made / "com.tobrennik.nimbrel/config.nimbrel").string());
    // For ".cache" and "cache" the parent is the temporary home itself, so the check also relies
    // on that having mode 0700.
    for (const fs::path& folder : {made, made.parent_path()}) {
      EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all) << folder << ", and its missing parent";
    }
    // The returned path goes through this folder, but creating it is left to the caller.
    EXPECT_FALSE(fs::exists(made / "com.tobrennik.nimbrel"));
  }
}

TEST_F(StandardDirTest, KeepsAnExistingFolderAsItIs) {
  fs::create_directories(home.path() / ".cache");
  // Mode 0755 differs from the 0700 given to new folders, so a reset of the permissions would show
  // below.
  fs::permissions(home.path() / ".cache", fs::perms(0755));
  EXPECT_EQ(text(standardDir(heapAllocator(), environment, StandardFolder::caches, bundle, "sentry")),
            home / ".cache/com.tobrennik.nimbrel/sentry");
  EXPECT_EQ(fs::status(home.path() / ".cache").permissions(), fs::perms(0755));
}

TEST_F(StandardDirTest, AnEmptyComponentLeavesNoTrailingSlash) {
  // An empty second component must add neither a name nor a separator.
  EXPECT_EQ(text(standardDir(heapAllocator(), environment, StandardFolder::application_support, bundle, "")),
            home / ".local/share/com.tobrennik.nimbrel");
}

TEST_F(StandardDirTest, FailsWhenTheFolderCannotBeHad) {
  // An empty regular file, which cannot serve as a folder or as the parent of one.
  std::ofstream(home / "file");
  // Relative folders would land in the working directory.
  const fs::path working_directory = fs::current_path();
  // A relative folder made by mistake would land in the temporary home, where the checks at the
  // end find it. The checks up to the restoring line are EXPECTs, which do not leave the test, so
  // the working directory is put back even when one fails.
  fs::current_path(home.path());
  const struct {
    std::string home;
    std::string data;
    std::string_view reason;
  } cases[] = {
      {home.path().string(), home / "file/data", "a parent is a file"},
      {home.path().string(), home / "file", "the folder is a file"},
      {"", "", "an empty HOME leaves a relative folder"},
      {"", "data", "a relative variable"},
  };
  for (const auto& c : cases) {
    // Both variables are set in each case, so no value carries over from the case before.
    environment.variables["HOME"] = c.home;
    environment.variables["XDG_DATA_HOME"] = c.data;
    nimbrel::testing::CountingAllocator allocator;
    EXPECT_EQ(text(standardDir(allocator, environment, StandardFolder::application_support, bundle, "config")),
              fail(Error::AppleAPIFailed))
        << c.reason;
    // The folder's path may already be allocated when it is refused, so the error path has to
    // release it.
    EXPECT_EQ(allocator.live_bytes, 0u) << c.reason;
  }
  // An empty HOME would leave ".local/share", and the relative variable "data"; neither may exist
  // in the working directory.
  EXPECT_FALSE(fs::exists(home.path() / ".local"));
  EXPECT_FALSE(fs::exists(home.path() / "data"));
  fs::current_path(working_directory);
}

TEST(StandardDir, FailsWithoutAHome) {
  // A user id without an account is needed because a missing HOME alone could be made good from
  // the account's entry.
  const std::optional<uid_t> stranger = testing::userWithoutAccount();
  if (!stranger) GTEST_SKIP() << "every user id tried has an account";
  TestEnvironment homeless;
  homeless.uid = *stranger;
  EXPECT_EQ(text(standardDir(heapAllocator(), homeless, StandardFolder::caches, bundle, "sentry")),
            fail(Error::AppleAPIFailed));
}

TEST_F(StandardDirTest, FailsWhenMemoryRunsOut) {
  // Both settings must give OutOfMemory and not AppleAPIFailed, the error that other lookup
  // failures are turned into.
  for (const std::size_t failing : {1, 2}) {
    nimbrel::testing::FailingAllocator allocator(failing);
    EXPECT_EQ(text(standardDir(allocator, environment, StandardFolder::caches, bundle, "sentry")),
              fail(Error::OutOfMemory));
    // Whatever was allocated before the failure has to be released again.
    EXPECT_EQ(allocator.live_bytes, 0u);
  }
}

}  // namespace
}  // namespace nimbrel::platform
