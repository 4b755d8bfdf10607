/*
 * Drives the iterator to its end under made-up variables, users and allocators, and compares the
 * folders it gives with the expected list. The walk helper turns an iterator into a list of
 * locations and paths, or into the first error, so that one comparison covers order, paths and
 * failure.
 */
#include "config/ThemeDirIterator.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/TestEnvironment.h"
#include "support/TestAllocators.h"

namespace nimbrel::config {
namespace {

using Location = ThemeDirIterator::Location;
using platform::testing::TestEnvironment;
using Walk = std::vector<std::pair<Location, std::string>>;

// Every folder of the walk, then two more calls that must give nothing.
Result<Walk> walk(ThemeDirIterator& iterator) {
  Walk folders;
  // TRY leaves with the iterator's error, so the checks below run only after a walk that ended
  // normally.
  while (std::optional<ThemeDirIterator::Dir> dir = TRY(iterator.next())) {
    folders.emplace_back(dir->location, dir->path.view());
  }
  for (int call = 0; call < 2; ++call) EXPECT_EQ(iterator.next(), std::nullopt) << "the end stays the end";
  return folders;
}

// The rows cover XDG_CONFIG_HOME used directly, HOME with ".config" added, and an empty
// XDG_CONFIG_HOME that counts as unset. "/r/" must give "/r/themes", without a doubled slash.
TEST(ThemeDirIterator, WalksTheUserFolderThenTheResources) {
  const struct {
    std::map<std::string, std::string, std::less<>> variables;
    std::optional<std::string_view> resources_dir;
    Walk expected;
  } cases[] = {
      {{{"XDG_CONFIG_HOME", "/x"}},
       "/usr/share/nimbrel",
       {{Location::user, "/x/nimbrel/themes"}, {Location::resources, "/usr/share/nimbrel/themes"}}},
      {{{"HOME", "/h"}}, "/r/", {{Location::user, "/h/.config/nimbrel/themes"}, {Location::resources, "/r/themes"}}},
      {{{"HOME", "/h"}, {"XDG_CONFIG_HOME", ""}}, std::nullopt, {{Location::user, "/h/.config/nimbrel/themes"}}},
  };
  for (const auto& c : cases) {
    TestEnvironment environment;
    environment.variables = c.variables;
    ThemeDirIterator iterator(heapAllocator(), environment, c.resources_dir);
    EXPECT_EQ(walk(iterator), c.expected);
  }
}

// Needs a user id without an account, because the account database could otherwise supply a home
// directory even with no variables set. The walk then starts at the resources, or is empty when
// there are none either.
TEST(ThemeDirIterator, WithoutAHomeTheResourcesComeFirst) {
  const std::optional<uid_t> stranger = platform::testing::userWithoutAccount();
  if (!stranger) GTEST_SKIP() << "every user id tried has an account";
  TestEnvironment homeless;
  homeless.uid = *stranger;
  for (const auto& [resources_dir, expected] :
       {std::pair{std::optional<std::string_view>("/r"), Walk{{Location::resources, "/r/themes"}}},
        std::pair{std::optional<std::string_view>(), Walk{}}}) {
    ThemeDirIterator iterator(heapAllocator(), homeless, resources_dir);
    EXPECT_EQ(walk(iterator), expected);
  }
}

TEST(ThemeDirIterator, RunningOutOfMemoryIsTheOnlyError) {
  TestEnvironment environment;
  environment.variables["HOME"] = "/h";
  // Whichever of the two allocations fails, the walk must return the error and not a shortened
  // list of folders.
  for (const std::size_t failing : {1, 2}) {
    nimbrel::testing::FailingAllocator allocator(failing);
    ThemeDirIterator iterator(allocator, environment, "/r");
    EXPECT_EQ(walk(iterator), fail(Error::OutOfMemory)) << "allocation " << failing;
  }
  // The heap allocator is used here, so the error comes from the length of the home directory and
  // not from a failed allocation.
  environment.variables["HOME"] = std::string(1025, 'h');
  ThemeDirIterator iterator(heapAllocator(), environment, "/r");
  EXPECT_EQ(iterator.next(), fail(Error::OutOfMemory)) << "a home too long for its buffer";
}

}  // namespace
}  // namespace nimbrel::config
