/*
 * Checks which default configuration path is chosen by putting real files, links and pipes into a
 * temporary folder. The fixture points the home and XDG variables of a test environment into that
 * folder, so the choice depends on what a test has made there. One test runs a table of existing
 * files against the expected path; the other runs the choice with counting and failing allocators
 * to see that the path not returned is freed.
 */
#include "config/PreferredConfigFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/TestEnvironment.h"
#include "support/TemporaryDirectory.h"
#include "support/TestAllocators.h"

namespace nimbrel::config {
namespace {

namespace fs = std::filesystem;
using platform::testing::TestEnvironment;

// The four default files, by where they lie below the test's folder.
const std::map<std::string_view, std::string_view> default_files = {
    {"app", "data/com.tobrennik.nimbrel/config.nimbrel"},
    {"app-older", "data/com.tobrennik.nimbrel/config"},
    {"xdg", "config/nimbrel/config.nimbrel"},
    {"xdg-older", "config/nimbrel/config"},
};

enum class Kind { file, unreadable, fifo };

class PreferredConfigFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    environment.variables["HOME"] = folder / "home";
    environment.variables["XDG_CONFIG_HOME"] = folder / "config";
    environment.variables["XDG_DATA_HOME"] = folder / "data";
  }

  void make(std::string_view name, Kind kind) {
    const fs::path path = folder.path() / default_files.at(name);
    fs::create_directories(path.parent_path());
    switch (kind) {
      case Kind::file:
        std::ofstream(path) << "font-size = 13\n";
        break;
      case Kind::unreadable:  // cannot be opened, even by root
        // The link's target is its own name, looked up in its own folder, so it leads back to
        // itself and opening it fails with ELOOP.
        fs::create_symlink(path.filename(), path);
        break;
      case Kind::fifo:
        // A failed assertion here leaves only make(); the calling test goes on.
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        break;
    }
  }

  std::string chosen() {
    const Result<platform::AllocatedPath> path = preferredDefaultFilePath(heapAllocator(), environment);
    EXPECT_TRUE(path);
    // On failure an empty string comes back, which matches no expected path, instead of reading a
    // path that is not there.
    return path ? std::string(path->view()) : std::string();
  }

  nimbrel::testing::TemporaryDirectory folder;
  TestEnvironment environment;
};

TEST_F(PreferredConfigFileTest, TakesTheFileThatExistsApplicationSupportFirst) {
  const struct {
    std::map<std::string_view, Kind> existing;
    std::string_view chosen;
  } cases[] = {
      {{}, "app"},  // nothing yet: where a new file belongs
      {{{"app", Kind::file}, {"xdg", Kind::file}}, "app"},
      {{{"xdg", Kind::file}}, "xdg"},
      {{{"xdg-older", Kind::file}}, "xdg-older"},
      {{{"xdg", Kind::file}, {"xdg-older", Kind::file}}, "xdg"},
      {{{"app-older", Kind::file}, {"xdg", Kind::file}}, "app-older"},
      {{{"app", Kind::file}, {"app-older", Kind::file}}, "app"},
      {{{"app", Kind::unreadable}, {"xdg", Kind::file}}, "xdg"},
      {{{"app", Kind::unreadable}}, "app"},
      {{{"app", Kind::fifo}, {"xdg", Kind::file}}, "app"},  // opens at once, without a writer
  };
  for (const auto& c : cases) {
    // The rows share one folder. Files left from an earlier row would take part in the choice, and
    // making a link or pipe at a path that exists fails.
    fs::remove_all(folder.path() / "config");
    fs::remove_all(folder.path() / "data");
    for (const auto& [name, kind] : c.existing) make(name, kind);
    EXPECT_EQ(chosen(), folder / std::string(default_files.at(c.chosen))) << "chosen: " << c.chosen;
  }
}

TEST_F(PreferredConfigFileTest, GivesBackEveryPathItDoesNotReturn) {
  // With only the XDG file present, the application-support path is built first and then dropped,
  // so there is something to give back.
  make("xdg", Kind::file);
  nimbrel::testing::CountingAllocator allocator;
  {
    const Result<platform::AllocatedPath> path = preferredDefaultFilePath(allocator, environment);
    ASSERT_TRUE(path);
    EXPECT_EQ(path->view(), folder / "config/nimbrel/config.nimbrel");
  }
  EXPECT_EQ(allocator.live_bytes, 0u);

  for (std::size_t failing = 1;; ++failing) {
    nimbrel::testing::FailingAllocator failing_allocator(failing);
    const Result<platform::AllocatedPath> path = preferredDefaultFilePath(failing_allocator, environment);
    // The loop fails the first allocation, then the second, and so on. A run that never reaches
    // its failing allocation has tried them all, and it has a path rather than an error to look
    // at.
    if (!failing_allocator.failed()) break;
    EXPECT_EQ(path.error(), Error::OutOfMemory) << "allocation " << failing;
    EXPECT_EQ(failing_allocator.live_bytes, 0u) << "allocation " << failing;
  }
}

}  // namespace
}  // namespace nimbrel::config
