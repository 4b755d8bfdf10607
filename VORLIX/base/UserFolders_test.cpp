/*
 * Checks the folder lookups against hand-made environments, and the making of folders against a
 * real temporary one. The lookups only compute paths, so "/h" and "/x" need not exist.
 */
#include "base/UserFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

// The account lookup ignores the uid and returns the given home. It captures that by copy, because
// it is called after this function has returned.
Environment withVariables(std::map<std::string, std::string, std::less<>> variables,
                          std::optional<std::string> account_home = std::nullopt) {
  return {.variables = std::move(variables),
          .user = ::getuid(),
          .accountHome = [account_home](uid_t) { return account_home; }};
}

TEST(UserFolders, EachXdgFolderIsItsVariableOrItsDefaultUnderHome) {
  const struct {
    XdgFolder folder;
    const char* variable;
    const char* under_home;
  } rules[] = {{XdgFolder::config, "XDG_CONFIG_HOME", "/h/.config"},
               {XdgFolder::data, "XDG_DATA_HOME", "/h/.local/share"},
               {XdgFolder::state, "XDG_STATE_HOME", "/h/.local/state"},
               {XdgFolder::cache, "XDG_CACHE_HOME", "/h/.cache"}};
  for (const auto& rule : rules) {
    EXPECT_EQ(xdgFolder(withVariables({{rule.variable, "/x"}, {"HOME", "/h"}}), rule.folder), "/x");
    // A relative value and an empty one are treated like an unset variable.
    EXPECT_EQ(xdgFolder(withVariables({{rule.variable, "x"}, {"HOME", "/h"}}), rule.folder), rule.under_home);
    EXPECT_EQ(xdgFolder(withVariables({{rule.variable, ""}, {"HOME", "/h"}}), rule.folder), rule.under_home);
    EXPECT_EQ(xdgFolder(withVariables({}), rule.folder), std::nullopt);
  }
}

TEST(UserFolders, HomeIsAnAbsoluteHomeVariableElseTheAccountsHome) {
  EXPECT_EQ(homeFolder(withVariables({{"HOME", "/h"}}, "/account")), "/h");
  EXPECT_EQ(homeFolder(withVariables({{"HOME", ""}}, "/account")), "/account");
  EXPECT_EQ(homeFolder(withVariables({{"HOME", "relative"}}, "/account")), "/account");
  // The account's home has to be absolute as well, so a relative one leaves nothing to fall back
  // on.
  EXPECT_EQ(homeFolder(withVariables({}, "relative")), std::nullopt);
  EXPECT_EQ(homeFolder(withVariables({})), std::nullopt);
}

TEST(UserFolders, TheProcessEnvironmentReadsTheAccountDatabase) {
  const Environment& process = Environment::process();
  EXPECT_EQ(process.user, ::getuid());
  ASSERT_TRUE(process.accountHome);
  // Every account has a home in the database, whatever HOME says.
  EXPECT_TRUE(process.accountHome(process.user).has_value());
}

TEST(UserFolders, PrivateFoldersAreMadeWithMode0700AndExistingOnesKept) {
  testing::TemporaryFolder folder;
  const std::filesystem::path existing = folder.path() / "existing";
  ASSERT_EQ(::mkdir(existing.c_str(), 0755), 0);
  ASSERT_TRUE(makePrivateFolders(existing / "a" / "b"));
  // The existing folder keeps 0755 because mkdir answers EEXIST without touching its mode; only
  // the two new ones get 0700.
  for (const auto& [path, mode] : {std::pair{existing, 0755u}, {existing / "a", 0700u}, {existing / "a" / "b", 0700u}}) {
    struct stat status{};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, mode) << path;
  }
  testing::writeFile(folder.path() / "file", "");
  // The two refusals come from different places. For the file itself mkdir says EEXIST and the
  // final folder check refuses; below it mkdir fails with ENOTDIR inside the loop.
  EXPECT_FALSE(makePrivateFolders(folder.path() / "file"));
  EXPECT_FALSE(makePrivateFolders(folder.path() / "file" / "below"));
}

}  // namespace
}  // namespace vorlix
