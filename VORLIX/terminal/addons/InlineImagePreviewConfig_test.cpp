#include "terminal/addons/InlineImagePreviewConfig.h"

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Defaults.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/testing/CoreForTests.h"
#include "terminal/addons/InlineImagePreviewPreference.h"

namespace vorlix {
namespace {

using ::testing::IsEmpty;
using ::testing::SizeIs;

std::uint32_t imageStorageLimit(const App& app) {
  std::uint32_t limit = 12345;
  const std::shared_ptr<const Config> config = app.config.get();
  EXPECT_TRUE(nimbrel_config_get(config->config(), &limit, "image-storage-limit", 19));
  return limit;
}

class InlineImagePreviewConfigTest : public ::testing::Test {
 protected:
  InlineImagePreviewConfigTest() { environment.variables["XDG_RUNTIME_DIR"] = folder.path().string(); }

  std::shared_ptr<App> appFollowingPreference(std::string_view userConfig) {
    testing::startCoreOnce();
    testing::writeFile(folder.path() / "config", userConfig);
    App::Options options;
    options.configPath = (folder.path() / "config").string();
    options.extraConfigFiles = [this] { return InlineImagePreviewConfig::configFiles(preference.isEnabled(), environment); };
    return App::create(std::move(options));
  }

  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  Environment environment;
  NotificationCenter center;
  Defaults defaults{folder.path() / "defaults", queue};
  InlineImagePreviewPreference preference{defaults, center};
};

TEST_F(InlineImagePreviewConfigTest, OnlyWhilePreviewIsOffAPrivateFileEmptiesTheImageStore) {
  EXPECT_THAT(InlineImagePreviewConfig::configFiles(true, environment), IsEmpty());
  const std::vector<std::string> files = InlineImagePreviewConfig::configFiles(false, environment);
  ASSERT_THAT(files, SizeIs(1));
  EXPECT_EQ(testing::readFile(files[0]), std::string(InlineImagePreviewConfig::fileText));
  struct stat status {};
  ASSERT_EQ(::stat((folder.path() / "vorlix").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700);
}

TEST_F(InlineImagePreviewConfigTest, TheAppsConfigurationFollowsTheSwitchOverTheUsersValue) {
  const std::string userConfig = "image-storage-limit = 5000\n";
  EXPECT_EQ(imageStorageLimit(*appFollowingPreference(userConfig)), 5000U);
  preference.setEnabled(false);
  EXPECT_EQ(imageStorageLimit(*appFollowingPreference(userConfig)), 0U);
}

TEST_F(InlineImagePreviewConfigTest, EveryChangeOfTheSwitchReloads) {
  int reloads = 0;
  {
    Subscriptions subscriptions(center);
    InlineImagePreviewConfig::reloadOnChange(subscriptions, [&reloads] { ++reloads; });
    preference.setEnabled(false);
    preference.setEnabled(true);
  }
  preference.setEnabled(false);
  EXPECT_EQ(reloads, 2);
}

}  // namespace
}  // namespace vorlix
