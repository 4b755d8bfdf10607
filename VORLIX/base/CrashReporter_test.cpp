/*
 * Checks the crash folder's path against a table of environments, and makes the log folder inside
 * a temporary state folder to look at its mode. The environments are built by hand, so the
 * variables of the machine running the tests play no part.
 */
#include "base/CrashReporter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

TEST(CrashReporter, TheCoresCrashFolderFollowsTheCoresRule) {
  struct Case {
    const char* what;
    std::map<std::string, std::string, std::less<>> variables;
    std::filesystem::path expected;
  };
  const Case cases[] = {
      {"the state folder", {{"XDG_STATE_HOME", "/state"}}, "/state/nimbrel/crash"},
      // The core takes it as it stands, relative or not.
      {"a relative state folder", {{"XDG_STATE_HOME", "state"}}, "state/nimbrel/crash"},
      {"an empty state folder", {{"XDG_STATE_HOME", ""}}, "/home/u/.local/state/nimbrel/crash"},
      {"none", {}, "/home/u/.local/state/nimbrel/crash"},
  };
  for (const Case& test : cases) {
    const Environment environment{.variables = test.variables};
    EXPECT_EQ(CrashReporter::coreCrashDirectory(environment, "/home/u"), test.expected) << test.what;
  }
}

TEST(CrashReporter, TheLogFolderIsTheApplicationsStateFolderMadePrivate) {
  const testing::TemporaryFolder folder;
  const Environment in_state{.variables = {{"HOME", "/home/u"}, {"XDG_STATE_HOME", (folder.path() / "state").string()}}};
  EXPECT_EQ(appLogDirectory(in_state), folder.path() / "state/vorlix/logs");
  // Without a state folder in the environment the path falls back to one under the home folder; it
  // is only compared here.
  EXPECT_EQ(appLogDirectory(Environment{.variables = {{"HOME", "/home/u"}}}),
            std::filesystem::path("/home/u/.local/state/vorlix/logs"));

  const std::optional<std::filesystem::path> logs = CrashReporter::logsDirectory(in_state);
  // Asserted and not merely expected, since the path is dereferenced just below.
  ASSERT_EQ(logs, folder.path() / "state/vorlix/logs");
  struct stat status{};
  ASSERT_EQ(::stat(logs->c_str(), &status), 0);
  EXPECT_TRUE(S_ISDIR(status.st_mode));
  // The mask drops the file type bits and keeps the permissions: 0700 gives the owner full use of
  // the folder and everyone else none.
  EXPECT_EQ(status.st_mode & 0777, 0700u);
}

}  // namespace
}  // namespace vorlix
