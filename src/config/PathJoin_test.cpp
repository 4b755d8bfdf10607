/*
 * Checks joinLexically on text alone, so none of the paths need to exist.
 */
#include "config/PathJoin.h"

#include <gtest/gtest.h>

#include "base/Arena.h"
#include "support/TestAllocators.h"

namespace nimbrel::config {
namespace {

TEST(PathJoin, JoinsSegmentByText) {
  // For ".." with "../x/..", both leading ".." are kept, "x" is added and the last ".." removes
  // only "x", leaving "../..". For "a" with "../../x", the first ".." uses up "a" and the second
  // stays.
  const struct {
    std::string_view base;
    std::string_view relative;
    std::string_view joined;
  } cases[] = {
      {"/etc/conf", "s.glsl", "/etc/conf/s.glsl"},
      {"/etc/conf", "../s.glsl", "/etc/s.glsl"},
      {"/etc/conf/", "./a//b/./c", "/etc/conf/a/b/c"},
      {"/etc/conf", "a/../../b", "/etc/b"},
      {"/etc", "../../../x", "/x"},  // nothing above the root
      {"/", "..", "/"},
      {"//etc//", "x/", "/etc/x"},
      {"/etc/conf", "~", "/etc/conf/~"},
      {"", "x", "x"},  // an empty base is the working directory
      {"", "../x", "../x"},
      {"a", "../../x", "../x"},
      {"..", "../x/..", "../.."},
      {"a/b", "../..", "."},
      {"", "", "."},
  };
  for (const auto& c : cases) {
    Arena arena;
    const Result<std::string_view> joined = joinLexically(c.base, c.relative, arena);
    ASSERT_TRUE(joined) << c.base << " + " << c.relative;
    EXPECT_EQ(*joined, c.joined) << c.base << " + " << c.relative;
    // The zero lies outside the returned view but inside the allocated block.
    EXPECT_EQ(joined->data()[joined->size()], '\0');
  }
}

TEST(PathJoin, FailsWhenMemoryRunsOut) {
  testing::FailingAllocator allocator(1);
  // The join makes a single allocation, so refusing it covers its only memory failure.
  EXPECT_EQ(joinLexically("/a", "b", allocator), fail(Error::OutOfMemory));
}

}  // namespace
}  // namespace nimbrel::config
