/*
 * Checks how pieces are joined into a path, that the zero byte follows the text, and that memory
 * is returned or its lack reported. A table pairs each list of pieces with the exact path
 * expected, and the allocators from the test support stand in for the caller's.
 */
#include "platform/AllocatedPath.h"

#include <gtest/gtest.h>

#include "support/TestAllocators.h"

namespace nimbrel::platform {
namespace {

TEST(AllocatedPath, JoinsWithOneSlashAtEachJoint) {
  const struct {
    std::initializer_list<std::string_view> pieces;
    std::string_view joined;
  } cases[] = {
      {{"/Users/a", ".local/state", "nimbrel/crash"}, "/Users/a/.local/state/nimbrel/crash"},
      {{"/tmp/c/", "nimbrel/sentry"}, "/tmp/c/nimbrel/sentry"},
      {{"/tmp/c/", "/nimbrel"}, "/tmp/c/nimbrel"},    // one of two slashes dropped
      {{"/tmp/c//", "/nimbrel"}, "/tmp/c//nimbrel"},  // only one slash is dropped
      {{"/tmp/c", "/nimbrel"}, "/tmp/c/nimbrel"},
      {{"/x/", ""}, "/x/"},  // a single piece is copied exactly
      {{"", ".cache", "nimbrel/sentry"}, ".cache/nimbrel/sentry"},
      {{"/h", "", "", "f"}, "/h/f"},
      {{"/", ".config"}, "/.config"},
      {{"a/", "/", "b"}, "a/b"},
      {{"", ""}, ""},
  };
  // Outlives the loop, while each path dies at the end of its round; the byte count after the loop
  // therefore covers every case.
  testing::CountingAllocator allocator;
  for (const auto& c : cases) {
    const Result<AllocatedPath> path = AllocatedPath::join(allocator, c.pieces);
    ASSERT_TRUE(path) << c.joined;
    // The view compares the length as well, so a slash too many or too few fails here.
    EXPECT_EQ(path->view(), c.joined);
    EXPECT_EQ(path->c_str()[path->view().size()], '\0');
  }
  EXPECT_EQ(allocator.live_bytes, 0u) << "every path gives its memory back";
}

TEST(AllocatedPath, FailsWhenMemoryRunsOut) {
  // The join asks for memory once, so this refusal has to come back as its error.
  testing::FailingAllocator allocator(1);
  EXPECT_EQ(AllocatedPath::join(allocator, {"/a", "b"}).error(), Error::OutOfMemory);
}

}  // namespace
}  // namespace nimbrel::platform
