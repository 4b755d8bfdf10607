/*
 * Exercises parsing, writing and home expansion of a working directory, with a test environment,
 * captured log lines and failing allocators in place of the real surroundings. Parsed values are
 * written and parsed again in the same arena, which ties the quoting in format to the unquoting in
 * parse. Expansion is checked for its log output too, since a home directory that cannot be had
 * still counts as success.
 */
#include "config/WorkingDirectory.h"

#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include "base/TestWriters.h"
#include "platform/TestEnvironment.h"
#include "support/LogCapture.h"
#include "support/TestAllocators.h"

namespace nimbrel::config {
namespace {

using input::testing::formatted;
using Path = WorkingDirectory::Path;

TEST(WorkingDirectory, ReadsAPlaceOrAPath) {
  const struct {
    std::optional<std::string_view> text;
    Result<WorkingDirectory> expected;
    // What format gives for the parsed value, not always the input: quotes around "/a b" are
    // dropped because inner spaces survive without them, while those around " /x " stay. Rows that
    // fail never reach this comparison.
    std::string_view written;
  } cases[] = {
      {"home", WorkingDirectory{WorkingDirectory::Home{}}, "home"},
      {"\"home\"", WorkingDirectory{WorkingDirectory::Home{}}, "home"},
      {" inherit\r\n", WorkingDirectory{WorkingDirectory::Inherit{}}, "inherit"},
      {"\"inherit\"", WorkingDirectory{WorkingDirectory::Inherit{}}, "inherit"},
      {"~", WorkingDirectory{Path{"~"}}, "~"},
      {"~/src", WorkingDirectory{Path{"~/src"}}, "~/src"},
      {"Home", WorkingDirectory{Path{"Home"}}, "Home"},
      {"\"/a b\"", WorkingDirectory{Path{"/a b"}}, "/a b"},
      {"\"\\n\"", WorkingDirectory{Path{"\\n"}}, "\\n"},
      {"\"\"", WorkingDirectory{Path{""}}, "\"\""},
      {"\" /x \"", WorkingDirectory{Path{" /x "}}, "\" /x \""},
      {"\"\"/x\"\"", WorkingDirectory{Path{"\"/x\""}}, "\"\"/x\"\""},
      {"\"", WorkingDirectory{Path{"\""}}, "\""},
      {"\"/x", WorkingDirectory{Path{"\"/x"}}, "\"/x"},
      {"", fail(Error::ValueRequired), ""},
      {" \t", fail(Error::ValueRequired), ""},
      {std::nullopt, fail(Error::ValueRequired), ""},
  };
  for (const auto& c : cases) {
    Arena arena;
    const Result<WorkingDirectory> place = WorkingDirectory::parse(c.text, arena);
    EXPECT_EQ(place, c.expected) << c.text.value_or("(none)");
    if (!place) continue;
    EXPECT_EQ(formatted(*place), c.written);
    // Shows that the written form loses nothing; an empty path, for instance, is written as two
    // quotes, since without them it would read as ValueRequired.
    EXPECT_EQ(WorkingDirectory::parse(formatted(*place), arena), place) << c.text.value_or("(none)");
  }
}

TEST(WorkingDirectory, OutOfMemoryIsReturned) {
  testing::FailingAllocator upstream(1);
  Arena arena(upstream);
  // The text has to be a path: "home" and "inherit" return before parse asks the arena for memory.
  EXPECT_EQ(WorkingDirectory::parse("/tmp", arena), fail(Error::OutOfMemory));
}

TEST(WorkingDirectory, ExpandsALeadingTildeSlash) {
  // One slash and 1019 letters make 1020 bytes. With "/abc" the result is 1024 and just fits; with
  // "/abcd" it is 1025 and the path must stay as it was.
  const std::string long_home = "/" + std::string(1019, 'h');
  const std::string long_expanded = long_home + "/abc";
  const struct {
    WorkingDirectory place;
    // Without a value HOME is left unset.
    std::optional<std::string> home;
    WorkingDirectory expected;
    // An empty list is compared as well, so a row that succeeds, or has nothing to expand, must
    // log nothing.
    std::vector<std::string> log;
  } cases[] = {
      {{Path{"~/src"}}, "/home/tester", {Path{"/home/tester/src"}}, {}},
      {{Path{"~/"}}, "/home/tester", {Path{"/home/tester/"}}, {}},
      {{Path{"~"}}, "/home/tester", {Path{"~"}}, {}},
      {{Path{"~tester/src"}}, "/home/tester", {Path{"~tester/src"}}, {}},
      {{Path{"/srv/~/x"}}, "/home/tester", {Path{"/srv/~/x"}}, {}},
      {{WorkingDirectory::Home{}}, "/home/tester", {WorkingDirectory::Home{}}, {}},
      {{WorkingDirectory::Inherit{}}, "/home/tester", {WorkingDirectory::Inherit{}}, {}},
      {{Path{"~/abc"}}, long_home, {Path{long_expanded}}, {}},
      {{Path{"~/abcd"}},
       long_home,
       {Path{"~/abcd"}},
       {"warning(config): error expanding home directory for working-directory path=~/abcd: "
        "error.BufferTooSmall"}},
      {{Path{"~/src"}},
       std::nullopt,
       {Path{"~/src"}},
       {"warning(config): error expanding home directory for working-directory path=~/src: "
        "error.HomeDetectionFailed"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(formatted(c.place));
    platform::testing::TestEnvironment environment;
    if (c.home) environment.variables["HOME"] = *c.home;
    // Takes away the account as another source of a home directory, so the row without HOME ends
    // in HomeDetectionFailed.
    environment.accounts = platform::testing::noAccount;
    // Has to exist before expandHome runs, or the warning would be missed.
    nimbrel::testing::LogCapture captured;
    Arena arena;
    // expandHome changes the value in place, and the table row is const.
    WorkingDirectory place = c.place;
    // Holds for the rows with a warning too: only running out of memory is returned as an error.
    ASSERT_TRUE(place.expandHome(arena, environment));
    EXPECT_EQ(place, c.expected);
    EXPECT_EQ(captured.lines(), c.log);
  }
}

TEST(WorkingDirectory, ExpandingHomeReportsOutOfMemory) {
  platform::testing::TestEnvironment environment;
  environment.variables["HOME"] = "/home/tester";
  testing::FailingAllocator upstream(1);
  Arena arena(upstream);
  WorkingDirectory place{Path{"~/src"}};
  EXPECT_EQ(place.expandHome(arena, environment), fail(Error::OutOfMemory));
  // The path is assigned only after the copy succeeds, so the failed call leaves the original.
  EXPECT_EQ(place, WorkingDirectory{Path{"~/src"}});
}

}  // namespace
}  // namespace nimbrel::config
