/*
 * Checks where the home directory comes from, in order of preference: the HOME variable, the
 * account entry, then nothing. A TestEnvironment stands in for the process's variables and user
 * id, so the tests leave the real environment alone. The last test pins the exact buffer size that
 * is enough.
 */
#include "platform/HomeDir.h"

#include <gtest/gtest.h>
#include <pwd.h>

#include <array>
#include <string>

#include "platform/TestEnvironment.h"

namespace nimbrel::platform {
namespace {

using testing::TestEnvironment;
using testing::userWithoutAccount;

using Home = Result<std::optional<std::string_view>>;

TEST(HomeDir, TakesHomeWhenSetEvenEmpty) {
  std::array<char, 1024> buffer;
  for (const std::string home : {"/home/tester", ""}) {
    TestEnvironment environment;
    environment.variables["HOME"] = home;
    EXPECT_EQ(homeDir(environment, buffer), Home(home));
  }
}

TEST(HomeDir, FallsBackToTheAccountEntry) {
  const passwd* const account = getpwuid(getuid());
  ASSERT_NE(account, nullptr);
  std::array<char, 1024> buffer;
  EXPECT_EQ(homeDir(TestEnvironment{}, buffer), Home(account->pw_dir));
}

TEST(HomeDir, NothingWithoutHomeOrAccount) {
  // Needs a user id with no account entry, which a machine may not offer; the test is then
  // skipped.
  const std::optional<uid_t> stranger = userWithoutAccount();
  if (!stranger) GTEST_SKIP() << "every user id tried has an account";
  TestEnvironment environment;
  environment.uid = *stranger;
  std::array<char, 1024> buffer;
  EXPECT_EQ(homeDir(environment, buffer), Home(std::nullopt));
}

TEST(HomeDir, FailsWhenTheHomeDoesNotFit) {
  TestEnvironment environment;
  environment.variables["HOME"] = "/home/tester";
  // "/home/tester" is 12 characters and no NUL is stored, so 12 bytes suffice and 11 do not.
  std::array<char, 12> exact;
  std::array<char, 11> short_by_one;
  EXPECT_EQ(homeDir(environment, exact), Home("/home/tester"));
  EXPECT_EQ(homeDir(environment, short_by_one), fail(Error::BufferTooSmall));
}

}  // namespace
}  // namespace nimbrel::platform
