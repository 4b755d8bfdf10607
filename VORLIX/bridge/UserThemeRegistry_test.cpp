/*
 * Runs the theme list against real files in a temporary configuration folder, with a notification
 * center of its own and a main queue driven by hand, so that each test decides when a queued
 * refresh runs. The registry reads the folder on construction and again after a posted notice,
 * once the queue has run. The folder's path is checked apart from that, from environment variables
 * alone.
 */
#include "bridge/UserThemeRegistry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/Environment.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using Names = std::vector<std::string>;

void touch(const std::filesystem::path& file) { std::ofstream(file) << "background = #000000\n"; }

class UserThemeRegistryTest : public ::testing::Test {
 protected:
  // Must stay above themes, whose initialiser calls home.path(): members are initialised in
  // declaration order.
  testing::TemporaryFolder home;
  std::filesystem::path themes = home.path() / "nimbrel" / "themes";
  testing::ManualMainQueue queue;
  NotificationCenter center;
};

TEST_F(UserThemeRegistryTest, ListsRegularVisibleFilesIgnoringLetterCase) {
  std::filesystem::create_directories(themes / "sub-folder");
  for (const char* name : {"zeta", "Alpha", "beta", ".hidden"}) touch(themes / name);
  UserThemeRegistry registry(themes, queue, center);
  EXPECT_EQ(registry.themeNames.get(), (Names{"Alpha", "beta", "zeta"}));
}

TEST_F(UserThemeRegistryTest, AMissingOrPlainFileFolderListsNothingUntilTheNoticeAfterItAppears) {
  std::filesystem::create_directories(themes.parent_path());
  // Puts a regular file where the folder belongs, so the constructor's read meets a path that
  // exists but cannot be listed.
  touch(themes);
  UserThemeRegistry registry(themes, queue, center);
  EXPECT_TRUE(registry.themeNames.get().empty());

  // The file has to go first, since create_directories cannot make a folder on a path a regular
  // file holds.
  std::filesystem::remove(themes);
  std::filesystem::create_directories(themes);
  touch(themes / "Mine");
  center.post(userThemeRegistryDidChangeNotification);
  EXPECT_TRUE(registry.themeNames.get().empty()) << "a notice refreshes only once its poster returned";
  queue.runUntilIdle();
  EXPECT_EQ(registry.themeNames.get(), (Names{"Mine"}));
}

TEST_F(UserThemeRegistryTest, ARefreshQueuedByANoticeOutlivingTheRegistryDoesNothing) {
  {
    UserThemeRegistry registry(themes, queue, center);
    // Queues the refresh while the registry lives; the block's end then destroys it, so the queue
    // runs a refresh whose registry is gone.
    center.post(userThemeRegistryDidChangeNotification);
  }
  queue.runUntilIdle();
}

TEST(UserThemesFolder, FollowsTheConfigurationHome) {
  EXPECT_EQ(userThemesFolder(Environment{.variables = {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/cfg"}}}),
            std::filesystem::path("/cfg/nimbrel/themes"));
  EXPECT_EQ(userThemesFolder(Environment{.variables = {{"HOME", "/home/u"}}}), std::filesystem::path("/home/u/.config/nimbrel/themes"));
}

}  // namespace
}  // namespace vorlix
