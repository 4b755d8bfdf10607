/*
 * Exercises the overrides against real files in a temporary folder, with an environment made up
 * for each test so that the paths come from the test and not from the user's session. The cases
 * follow the theme from the defaults to the file, then check permissions, links standing in the
 * way, and the choice of folder.
 */
#include "bridge/UserOverrides.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "base/Defaults.h"
#include "base/NotificationCenter.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

std::string contentsOf(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

unsigned modeOf(const fs::path& path) {
  struct stat status {};
  // lstat, so that a link would show its own mode and not its target's.
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status.st_mode & 0777;
}

struct UserOverridesTest : ::testing::Test {
  // Holds only the variables given here and knows no home folder for the account, so a variable a
  // test leaves out is really unset.
  Environment environmentWith(std::map<std::string, std::string, std::less<>> variables) const {
    return {.variables = std::move(variables),
            .user = ::getuid(),
            .accountHome = [](uid_t) { return std::optional<std::string>(); },
            .temporaryRoot = root.path() / "tmp"};
  }

  // The order matters, since members are built from top to bottom: the defaults need the queue and
  // the folder, and the environment needs the folder and the runtime path.
  testing::ManualMainQueue queue;
  testing::TemporaryFolder root;
  Defaults defaults{root.path() / "defaults", queue};
  NotificationCenter center;
  const fs::path runtime = root.path() / "run";
  Environment environment = environmentWith({{"XDG_RUNTIME_DIR", runtime.string()}});
};

TEST_F(UserOverridesTest, TheThemeIsReadFromTheDefaultsAndStoredBack) {
  defaults.set(std::string(UserOverrides::themeKey), "Nord");
  UserOverrides overrides(defaults, center, environment);
  EXPECT_EQ(overrides.theme.get(), "Nord");

  int notices = 0;
  const auto token = center.addObserver(userOverridesDidChangeNotification, nullptr, [&](const auto&) { ++notices; });
  overrides.storeDefault(UserOverrides::themeKey, "Dracula");
  EXPECT_EQ(defaults.stringValue(UserOverrides::themeKey), "Dracula");
  // None removes the key itself and does not store an empty text.
  overrides.storeDefault(UserOverrides::themeKey, std::nullopt);
  EXPECT_FALSE(defaults.object(UserOverrides::themeKey).has_value());
  overrides.postDidChange();
  // One notice after two stores: storing posts nothing, only postDidChange does.
  EXPECT_EQ(notices, 1);
  center.removeObserver(token);
}

TEST_F(UserOverridesTest, TheFileIsPrivateInAPrivateFolderAndHoldsTheThemeLine) {
  UserOverrides overrides(defaults, center, environment);
  EXPECT_EQ(overrides.writeOverrideFile(), std::nullopt);

  overrides.theme.set("GitHub Light Default");
  const std::optional<std::string> path = overrides.writeOverrideFile();
  ASSERT_TRUE(path);
  EXPECT_EQ(fs::path(*path), runtime / "vorlix" / "vorlix-overrides.conf");
  EXPECT_EQ(contentsOf(*path), "theme = GitHub Light Default");
  EXPECT_EQ(modeOf(*path), 0600U);
  EXPECT_EQ(modeOf(runtime / "vorlix"), 0700U);
}

TEST_F(UserOverridesTest, ALinkPlantedAtThePathIsReplacedNotFollowed) {
  fs::create_directories(runtime / "vorlix");
  const fs::path target = root.path() / "elsewhere.conf";
  std::ofstream(target) << "font-size = 30\n";
  fs::create_symlink(target, runtime / "vorlix" / "vorlix-overrides.conf");
  ::chmod((runtime / "vorlix").c_str(), 0777);

  UserOverrides overrides(defaults, center, environment);
  overrides.theme.set("Nord");
  ASSERT_TRUE(overrides.writeOverrideFile());
  // The atomic write puts a new file in the link's place, so the link's target keeps its content,
  // and the folder goes from 0777 back to 0700.
  EXPECT_FALSE(fs::is_symlink(runtime / "vorlix" / "vorlix-overrides.conf"));
  EXPECT_EQ(contentsOf(target), "font-size = 30\n");
  EXPECT_EQ(modeOf(runtime / "vorlix"), 0700U);
}

TEST_F(UserOverridesTest, ALinkedFolderIsRefused) {
  fs::create_directories(runtime);
  fs::create_directories(root.path() / "shared");
  fs::create_directory_symlink(root.path() / "shared", runtime / "vorlix");
  UserOverrides overrides(defaults, center, environment);
  overrides.theme.set("Nord");
  EXPECT_EQ(overrides.writeOverrideFile(), std::nullopt);
  // The refusal comes before the write, so nothing reaches the folder the link points to.
  EXPECT_TRUE(fs::is_empty(root.path() / "shared"));
}

TEST_F(UserOverridesTest, ANameWithALineBreakAddsNoLines) {
  UserOverrides overrides(defaults, center, environment);
  overrides.theme.set("Nord\ncommand = /bin/false");
  // The line break rules out the whole name, and as the theme is the only line, no file is written
  // at all.
  EXPECT_EQ(overrides.writeOverrideFile(), std::nullopt);
  EXPECT_FALSE(fs::exists(runtime / "vorlix" / "vorlix-overrides.conf"));
}

TEST_F(UserOverridesTest, WithoutARuntimeFolderTheConfigurationFolderHoldsTheFile) {
  const Environment withoutRuntime = environmentWith({{"XDG_CONFIG_HOME", (root.path() / "config").string()}});
  UserOverrides overrides(defaults, center, withoutRuntime);
  overrides.theme.set("Nord");
  // Only XDG_CONFIG_HOME is set here, so the file goes to the folder the defaults use, which the
  // write creates first.
  EXPECT_EQ(overrides.writeOverrideFile(), (root.path() / "config" / "vorlix" / "vorlix-overrides.conf").string());
}

}  // namespace
}  // namespace vorlix
