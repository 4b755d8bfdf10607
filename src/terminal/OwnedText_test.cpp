/*
 * Checks buffer growth, reuse and failure by setting texts of chosen lengths, with allocators that
 * count allocations or fail at a chosen one.
 */
#include "terminal/OwnedText.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TestAllocators.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;
using nimbrel::testing::FailingAllocator;

// Reads the byte just past the view, so it is only for texts that are not empty.
bool zeroTerminated(const OwnedText& text) { return text.view().data()[text.view().size()] == '\0'; }

TEST(OwnedText, CapacityGrowsByHalfPlus128UntilTextAndZeroFit) {
  struct Case {
    std::size_t length;
    std::size_t capacity;
  };
  // Lengths count without the zero: 500 characters need 501 bytes, which is over 320, so the
  // capacity becomes 608.
  const Case cases[] = {
      {1, 128},
      {127, 128},  // the zero fits the last byte
      {128, 320},  // the zero needs one more growth
      {300, 320},
      {500, 608},
  };
  // Each case starts from a new text, since a buffer kept from an earlier one would hide the
  // growth from 0.
  for (const Case& c : cases) {
    CountingAllocator allocator;
    OwnedText text(allocator);
    const std::string path(c.length, '/');
    ASSERT_TRUE(text.set(path));
    EXPECT_EQ(text.view(), path);
    EXPECT_TRUE(zeroTerminated(text));
    EXPECT_EQ(text.capacity(), c.capacity) << c.length;
  }
}

TEST(OwnedText, EmptyTextHasNoTerminatorAndKeepsTheBuffer) {
  CountingAllocator allocator;
  OwnedText text(allocator);
  ASSERT_TRUE(text.set(""));
  EXPECT_EQ(text.view(), "");
  EXPECT_EQ(allocator.allocations, 0u);

  ASSERT_TRUE(text.set("/home/user/project"));
  ASSERT_TRUE(text.set(""));
  EXPECT_EQ(text.view(), "");
  // A longer path that still fits reuses the buffer.
  ASSERT_TRUE(text.set("/home/user/project/src/terminal"));
  EXPECT_EQ(text.view(), "/home/user/project/src/terminal");
  EXPECT_TRUE(zeroTerminated(text));
  // The first path brought 128 bytes, and the longer one needs 32 with its zero.
  EXPECT_EQ(allocator.allocations, 1u);
}

TEST(OwnedText, OutOfMemoryLeavesTheTextEmpty) {
  for (const std::size_t length : {10u, 128u}) {
    // The first growth, then (for 128 bytes) the growth for the zero.
    for (std::size_t fail_at = 1; fail_at <= (length == 128 ? 2u : 1u); ++fail_at) {
      FailingAllocator allocator(fail_at);
      {
        OwnedText text(allocator);
        EXPECT_EQ(text.set(std::string(length, 'a')).error(), Error::OutOfMemory);
        EXPECT_EQ(text.view(), "");
      }
      // Checked once the text is destroyed, so a buffer from a growth that succeeded before the
      // failure must be freed too.
      EXPECT_EQ(allocator.live_bytes, 0u);
    }
  }
}

}  // namespace
}  // namespace nimbrel::terminal
