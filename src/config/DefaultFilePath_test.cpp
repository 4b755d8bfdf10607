/*
 * Tests the default configuration paths against temporary folders and a made-up environment, so
 * the outcome does not depend on the user's own files. Results are turned into strings or errors
 * by text() and compared whole. The choice between the two file names is tried with real files and
 * a test function like one a loader might pass.
 */
#include "config/DefaultFilePath.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/TestEnvironment.h"
#include "support/TemporaryDirectory.h"

namespace nimbrel::config {
namespace {

namespace fs = std::filesystem;
using platform::testing::TestEnvironment;

// Copies the path into a string, so the result no longer depends on the allocated path, and keeps
// the error so that failures can be compared too.
Result<std::string> text(const Result<platform::AllocatedPath>& path) {
  if (!path) return fail(path.error());
  return std::string(path->view());
}

TEST(DefaultFilePath, NamesBothFilesInBothFolders) {
  nimbrel::testing::TemporaryDirectory home;
  TestEnvironment environment;
  // HOME is the only variable set here, so both folders are expected at their usual places below
  // it.
  environment.variables["HOME"] = home.path().string();
  const struct {
    DefaultFileDir dir;
    DefaultFileName name;
    std::string below_home;
  } cases[] = {
      {DefaultFileDir::xdg, DefaultFileName::older, ".config/nimbrel/config"},
      {DefaultFileDir::xdg, DefaultFileName::preferred, ".config/nimbrel/config.nimbrel"},
      {DefaultFileDir::app_support, DefaultFileName::older, ".local/share/com.tobrennik.nimbrel/config"},
      {DefaultFileDir::app_support, DefaultFileName::preferred, ".local/share/com.tobrennik.nimbrel/config.nimbrel"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text(defaultFilePath(heapAllocator(), environment, c.dir, c.name)), home / c.below_home);
  }
}

TEST(DefaultFilePath, EachFolderFailsWithItsOwnError) {
  // Leaving HOME out is not enough: a user with an account can have a home directory on record
  // there. Hence a user id without one, and a skip when none is found.
  const std::optional<uid_t> stranger = platform::testing::userWithoutAccount();
  if (!stranger) GTEST_SKIP() << "every user id tried has an account";
  TestEnvironment homeless;
  homeless.uid = *stranger;
  EXPECT_EQ(text(defaultFilePath(heapAllocator(), homeless, DefaultFileDir::xdg, DefaultFileName::older)),
            fail(Error::NoHomeDir));
  EXPECT_EQ(text(defaultFilePath(heapAllocator(), homeless, DefaultFileDir::app_support, DefaultFileName::older)),
            fail(Error::AppleAPIFailed));
}

// A file that a loader would read: a regular file with something in it.
bool regularAndNotEmpty(const char* path) noexcept {
  struct stat status;
  // The status is read only after stat succeeds; a missing file ends the test at the first
  // condition.
  return ::stat(path, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0;
}

TEST(DefaultFilePath, ThePreferredFileIsTheOneTheCallersTestAccepts) {
  const struct {
    std::string_view preferred;  // contents; "-" for no file
    std::string_view older;
    std::string_view chosen;
  } cases[] = {
      {"font-size = 13", "font-size = 14", "config.nimbrel"},
      {"", "font-size = 14", "config"},  // an empty preferred file will not do
      {"-", "font-size = 14", "config"},
      {"-", "", "config.nimbrel"},
      {"-", "-", "config.nimbrel"},
  };
  for (const auto& c : cases) {
    nimbrel::testing::TemporaryDirectory config_home;
    TestEnvironment environment;
    environment.variables["XDG_CONFIG_HOME"] = config_home.path().string();
    // An output stream creates the file but not its folder.
    fs::create_directory(config_home.path() / "nimbrel");
    for (const auto& [name, contents] : {std::pair{"config.nimbrel", c.preferred}, std::pair{"config", c.older}}) {
      // Empty contents still create a file, of zero bytes, which regularAndNotEmpty refuses; "-"
      // creates none.
      if (contents != "-") std::ofstream(config_home / "nimbrel/" + name) << contents;
    }
    EXPECT_EQ(text(preferredFileIn(heapAllocator(), environment, DefaultFileDir::xdg, regularAndNotEmpty)),
              config_home / "nimbrel/" + std::string(c.chosen));
  }
}

}  // namespace
}  // namespace nimbrel::config
