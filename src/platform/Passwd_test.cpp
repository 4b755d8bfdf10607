/*
 * Checks passwd::get against the real account database and against fake accounts set in a
 * TestEnvironment. Counting and failing allocators show that the copies are freed with the right
 * sizes and that a failure leaves nothing behind. Captured log lines tell apart the cases that all
 * return an empty Entry.
 */
#include "platform/Passwd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/TestEnvironment.h"
#include "support/LogCapture.h"
#include "support/TestAllocators.h"

namespace nimbrel::passwd {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using nimbrel::platform::testing::FakeAccount;
using nimbrel::platform::testing::noAccount;
using nimbrel::platform::testing::TestEnvironment;

// The caller owns the copies; giving them back also proves their sizes.
void release(testing::CountingAllocator& allocator, const Entry& entry) {
  for (const std::optional<std::string_view> text : {entry.shell, entry.home, entry.name}) {
    if (text) allocator.free(const_cast<char*>(text->data()), text->size() + 1, 1);
  }
  EXPECT_EQ(allocator.live_bytes, 0u);
}

std::optional<std::string> text(std::optional<std::string_view> view) {
  // An absent field stays absent, so comparing it with an account's text fails instead of reading
  // through nothing.
  return view ? std::optional<std::string>(*view) : std::nullopt;
}

TEST(Passwd, CopiesTheAccountOfTheRealUser) {
  const ::passwd* const account = getpwuid(getuid());
  // The test needs a user with an account whose three fields are filled, since an empty one would
  // come back absent.
  ASSERT_NE(account, nullptr);
  testing::CountingAllocator allocator;
  const Entry entry = get(allocator).value();
  EXPECT_EQ(text(entry.shell), account->pw_shell);
  EXPECT_EQ(text(entry.home), account->pw_dir);
  EXPECT_EQ(text(entry.name), account->pw_name);
  // Reads the byte just past the view, which belongs to the copy and must be its terminator.
  for (const auto field : {entry.shell, entry.home, entry.name}) EXPECT_EQ(field->data()[field->size()], '\0');
  release(allocator, entry);
}

TEST(Passwd, GrowsTheBufferUntilALargeEntryFits) {
  TestEnvironment environment;
  // 300,000 stays below the 2,097,152 that FailuresAreLoggedAndGiveNothing expects to be refused,
  // so this lookup has to succeed.
  environment.accounts = FakeAccount{"/bin/zsh", "/home/big", "big", 300'000};
  testing::CountingAllocator allocator;
  const Entry entry = get(allocator, environment).value();
  EXPECT_EQ(text(entry.shell), "/bin/zsh");
  EXPECT_EQ(text(entry.home), "/home/big");
  EXPECT_EQ(text(entry.name), "big");
  release(allocator, entry);
}

TEST(Passwd, EmptyFieldsCountAsAbsent) {
  // An empty shell means /bin/sh to the account database; a copy of it would
  // make a shell command that runs nothing.
  TestEnvironment environment;
  environment.accounts = FakeAccount{"", "", "nobody"};
  testing::CountingAllocator allocator;
  const Entry entry = get(allocator, environment).value();
  // An optional holding an empty view differs from nullopt, so this fails if an empty field is
  // copied.
  EXPECT_EQ(entry, (Entry{std::nullopt, std::nullopt, "nobody"}));
  release(allocator, entry);
}

TEST(Passwd, FailuresAreLoggedAndGiveNothing) {
  const FakeAccount too_large{"/bin/sh", "/", "x", std::size_t(1) << 21};
  struct Case {
    std::string why;
    // A function type, so that a lambda, a FakeAccount and noAccount all fit the same field.
    std::function<int(uid_t, ::passwd&, std::span<char>, ::passwd*&)> accounts;
    std::string line;
  };
  // The codes in the lines are errno values on Linux: 5 is EIO, which the lambda returns, and 34
  // is ERANGE, the answer to a buffer that is too small.
  const Case cases[] = {
      {"failed lookup", [](uid_t, ::passwd&, std::span<char>, ::passwd*&) { return EIO; },
       "warning(passwd): error retrieving pw entry code=5"},
      {"entry larger than any buffer", too_large, "warning(passwd): error retrieving pw entry code=34"},
      {"no entry", noAccount, "warning(passwd): no pw entry to detect default shell, will default to 'sh'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TestEnvironment environment;
    environment.accounts = c.accounts;
    testing::LogCapture captured;
    testing::CountingAllocator allocator;
    EXPECT_EQ(get(allocator, environment), Entry{});
    EXPECT_THAT(captured.lines(), ElementsAre(c.line));
    // No copy may even be attempted when there is no entry to copy from.
    EXPECT_EQ(allocator.allocations, 0u);
  }
}

TEST(Passwd, UserWithoutAccountGetsNothing) {
  const std::optional<uid_t> stranger = platform::testing::userWithoutAccount();
  if (!stranger) GTEST_SKIP() << "every user id tried has an account";
  TestEnvironment environment;
  // Only the user id is replaced; unlike in the tests above, no fake account is put in.
  environment.uid = *stranger;
  testing::CountingAllocator allocator;
  EXPECT_EQ(get(allocator, environment), Entry{});
}

TEST(Passwd, OutOfMemoryLeavesNothingAllocated) {
  TestEnvironment environment;
  environment.accounts = FakeAccount{"/bin/zsh", "/home/z", "z"};
  // Each of the three fields takes one allocation, so failing the first, second and third covers
  // having no copy, one copy and two copies to undo.
  for (std::size_t fail_at = 1; fail_at <= 3; ++fail_at) {
    testing::FailingAllocator allocator(fail_at);
    EXPECT_EQ(get(allocator, environment), fail(Error::OutOfMemory));
    EXPECT_EQ(allocator.live_bytes, 0u);
  }
}

}  // namespace
}  // namespace nimbrel::passwd
