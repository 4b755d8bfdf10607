/*
 * Checks the bytes, the choice between inline and allocated writes, and the overflow failure of
 * the run builder.
 */
#include "surface/RepeatedWrite.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "surface/TestWrites.h"

namespace nimbrel::surface {
namespace {

using Tag = termio::IoMessage::Tag;

TEST(RepeatedWrite, RepeatsEachRunInOrderInlineUpToTheSmallWriteSize) {
  struct Case {
    std::uint64_t first;
    std::uint64_t second;
    Tag tag;
  };
  // 12 × "abc" and "de" are 38 bytes; 13 × "abc" are 39.
  const Case cases[] = {
      {0, 0, Tag::write_small},
      {2, 1, Tag::write_small},
      {12, 1, Tag::write_small},
      {13, 0, Tag::write_alloc},
      {1000, 3, Tag::write_alloc},
  };
  // The wanted text is built copy by copy; it covers no bytes at all, the last length that fits
  // inline (38) and the first that does not (39).
  for (const Case& c : cases) {
    std::string wanted;
    for (std::uint64_t i = 0; i < c.first; ++i) wanted += "abc";
    for (std::uint64_t i = 0; i < c.second; ++i) wanted += "de";
    const RepeatedBytes runs[] = {RepeatedBytes::ofText("abc", c.first), RepeatedBytes::ofText("de", c.second)};
    const Result<termio::IoMessage> write = repeatedWrite(heapAllocator(), runs);
    ASSERT_TRUE(write);
    EXPECT_EQ(write->tag(), c.tag) << c.first;
    EXPECT_EQ(testing::writtenBy(*write), wanted);
    termio::dispose(*write);
  }
}

TEST(RepeatedWrite, ALengthBeyondMemoryFails) {
  // The count is 2^63, so at two bytes each the length would be 2^64, one more than a 64-bit size
  // holds.
  const RepeatedBytes runs[] = {RepeatedBytes::ofText("ab", std::numeric_limits<std::uint64_t>::max() / 2 + 1)};
  EXPECT_EQ(repeatedWrite(heapAllocator(), runs).error(), Error::OutOfMemory);
}

}  // namespace
}  // namespace nimbrel::surface
