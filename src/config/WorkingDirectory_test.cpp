#include "config/WorkingDirectory.h"

#include <gtest/gtest.h>

#include "input/TestWriters.h"
#include "support/TestAllocators.h"

namespace nimbrel::config {
namespace {

using input::testing::formatted;
using Path = WorkingDirectory::Path;

TEST(WorkingDirectory, ReadsAPlaceOrAPath) {
  const struct {
    std::optional<std::string_view> text;
    Result<WorkingDirectory> expected;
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
    EXPECT_EQ(WorkingDirectory::parse(formatted(*place), arena), place) << c.text.value_or("(none)");
  }
}

TEST(WorkingDirectory, OutOfMemoryIsReturned) {
  testing::FailingAllocator upstream(1);
  Arena arena(upstream);
  EXPECT_EQ(WorkingDirectory::parse("/tmp", arena), fail(Error::OutOfMemory));
}

}  // namespace
}  // namespace nimbrel::config
