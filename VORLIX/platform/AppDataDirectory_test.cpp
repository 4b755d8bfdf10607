/*
 * Resolves the data folder from made-up environments, so that neither the real variables nor the
 * real account's home decide the answer. A table drives the first test: each row prepares a fresh
 * temporary root, asks for the path, matches it against a pattern and, where the fallback was
 * used, inspects the private folder. The second test covers a runtime folder taking the place of
 * the temporary root.
 */
#include "platform/AppDataDirectory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using ::testing::MatchesRegex;

// What a row prepares in its temporary root before asking.
enum class SharedFolder { absent, ours_open, another_users, link };

// The rows are initialised by position, so the order of the fields matters to the table. An empty
// account_home stands for an account without a home.
struct Row {
  const char* name;
  std::map<std::string, std::string, std::less<>> variables;
  std::optional<std::string> account_home;
  SharedFolder shared = SharedFolder::absent;
  // The answer, with "ROOT" for the temporary root and "UID" for the user.
  std::string expected;
};

// For user 1000 and root /tmp/a, "ROOT/vorlix-UID/vorlix" becomes "/tmp/a/vorlix-1000/vorlix".
// Each search starts at the front again, so a value must not contain its own mark, or the loop
// would not end.
std::string fill(std::string text, const std::string& root) {
  for (const auto& [mark, value] : {std::pair<std::string, std::string>{"ROOT", root}, {"UID", std::to_string(::getuid())}}) {
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark)) text.replace(at, mark.size(), value);
  }
  return text;
}

TEST(AppDataDirectory, ResolvesAsTheXdgRulesSayAndFallsBackToAPrivateFolder) {
  const bool root_user = ::geteuid() == 0;
  // A shared folder of ours keeps its plain name, even when its mode has to be tightened first; a
  // link or another user's folder is passed over for a name with six extra characters.
  const std::vector<Row> rows = {
      {"XDG_DATA_HOME set", {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/u"}}, "/account", {}, "/data/vorlix"},
      {"unset, with HOME", {{"HOME", "/home/u"}}, "/account", {}, "/home/u/.local/share/vorlix"},
      {"relative, ignored", {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/u"}}, {}, {}, "/home/u/.local/share/vorlix"},
      {"no HOME: the account's home", {}, "/account", {}, "/account/.local/share/vorlix"},
      {"no home at all", {}, {}, SharedFolder::absent, "ROOT/vorlix-UID/vorlix"},
      {"no home, the shared folder ours but open", {}, {}, SharedFolder::ours_open, "ROOT/vorlix-UID/vorlix"},
      {"no home, the shared folder a link", {}, {}, SharedFolder::link, "ROOT/vorlix-UID-[A-Za-z0-9]{6}/vorlix"},
      {"no home, the shared folder another user's", {}, {}, SharedFolder::another_users,
       "ROOT/vorlix-UID-[A-Za-z0-9]{6}/vorlix"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testing::TemporaryFolder root;
    // Must be the name the fallback itself tries first, or the prepared folder would have no
    // effect on the answer.
    const std::filesystem::path shared = root.path() / ("vorlix-" + std::to_string(::getuid()));
    switch (row.shared) {
      case SharedFolder::absent:
        break;
      case SharedFolder::ours_open:
        ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
        // The umask cuts the mode given to mkdir but not the one given to chmod, so this is what
        // makes the folder truly open.
        ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
        break;
      case SharedFolder::link:
        std::filesystem::create_directory(root.path() / "elsewhere");
        std::filesystem::create_directory_symlink(root.path() / "elsewhere", shared);
        break;
      case SharedFolder::another_users:
        if (!root_user) {
          std::puts("only root can give a folder to another user; row skipped");
          continue;
        }
        ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
        ASSERT_EQ(::chown(shared.c_str(), 65534, 65534), 0);
        break;
    }
    const Environment environment{.variables = row.variables,
                                  .user = ::getuid(),
                                  .accountHome = [&](uid_t) { return row.account_home; },
                                  .temporaryRoot = root.path()};
    const std::filesystem::path found = appDataDirectory(environment);
    // The pattern must match the whole path, so a row that expects the plain name fails on one
    // with a suffix.
    EXPECT_THAT(found.string(), MatchesRegex(fill(row.expected, root.path().string())));
    if (row.expected.starts_with("ROOT")) {
      // The private folder is a folder of ours that nobody else may enter.
      struct stat status{};
      // lstat does not follow links, so a link under this name would fail the directory check.
      ASSERT_EQ(::lstat(found.parent_path().c_str(), &status), 0);
      EXPECT_TRUE(S_ISDIR(status.st_mode));
      EXPECT_EQ(status.st_uid, ::getuid());
      EXPECT_EQ(status.st_mode & 0777, 0700u);
      // Nothing is made inside it until a store writes.
      EXPECT_FALSE(std::filesystem::exists(found));
    }
  }
}

// A runtime folder of ours holds "vorlix" directly, with no user id in the path; the relative one
// in the second environment is ignored and the temporary root is used.
TEST(AppDataDirectory, TheRuntimeFolderStandsFirstWhenItIsOurs) {
  testing::TemporaryFolder runtime;
  testing::TemporaryFolder root;
  const Environment environment{.variables = {{"XDG_RUNTIME_DIR", runtime.path().string()}},
                                .user = ::getuid(),
                                .accountHome = [](uid_t) { return std::nullopt; },
                                .temporaryRoot = root.path()};
  EXPECT_EQ(appDataDirectory(environment), runtime.path() / "vorlix");
  const Environment relative{.variables = {{"XDG_RUNTIME_DIR", "run/user"}},
                             .user = ::getuid(),
                             .accountHome = [](uid_t) { return std::nullopt; },
                             .temporaryRoot = root.path()};
  EXPECT_EQ(appDataDirectory(relative), root.path() / ("vorlix-" + std::to_string(::getuid())) / "vorlix");
}

}  // namespace
}  // namespace vorlix
