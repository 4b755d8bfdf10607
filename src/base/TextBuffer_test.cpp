/*
 * Exercises TextBuffer and AllocatedText with allocators that track live bytes or fail on request.
 * The byte counts show that memory handed on has the exact size and that it is released once its
 * owner is gone. The failure cases check that an error is reported and, for a buffer, that its
 * text survives.
 */
#include "base/TextBuffer.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "base/Arena.h"
#include "support/TestAllocators.h"

namespace nimbrel {

namespace {

using testing::CountingAllocator;
using testing::FailingAllocator;

TEST(TextBuffer, HandsOnWhatWasWrittenWithAZeroByteAfterIt) {
  CountingAllocator allocator;
  {
    TextBuffer buffer(allocator);
    std::string expected;
    // Ten pieces of 8 bytes and ninety of 9 make 890 bytes, so 891 stay allocated after take.
    for (int i = 0; i < 100; ++i) {
      const std::string piece = "piece " + std::to_string(i) + ";";
      ASSERT_TRUE(buffer.write(piece));
      expected += piece;
    }
    ASSERT_TRUE(buffer.write(""));
    const AllocatedText text = *buffer.take();
    EXPECT_EQ(text.view(), expected);
    EXPECT_EQ(std::strlen(text.c_str()), expected.size());
    EXPECT_TRUE(buffer.text().empty());
    // Exactly the text and its zero byte stay allocated.
    EXPECT_EQ(allocator.live_bytes, expected.size() + 1);
  }
  // The inner block has ended, so both the text and the buffer have released their memory by now.
  EXPECT_EQ(allocator.live_bytes, 0u);
}

TEST(TextBuffer, AnEmptyBufferGivesAnEmptyCString) {
  CountingAllocator allocator;
  TextBuffer buffer(allocator);
  const AllocatedText text = *buffer.take();
  EXPECT_EQ(text.view(), "");
  EXPECT_STREQ(text.c_str(), "");
}

// An allocator that cannot shrink in place makes an exact copy; when even
// that fails, the buffer keeps its text.
TEST(TextBuffer, AFailedTakeKeepsTheText) {
  // Each pass moves the failure one step later, until a pass completes without the allocator
  // having failed at all.
  for (std::size_t fail_at = 1;; ++fail_at) {
    FailingAllocator allocator(fail_at);
    {
      TextBuffer buffer(allocator);
      // A failed write leaves nothing to take, so this pass is skipped.
      if (!buffer.write("some text to keep")) continue;
      Result<AllocatedText> text = buffer.take();
      if (text) {
        EXPECT_EQ(text->view(), "some text to keep");
        if (!allocator.failed()) break;
        continue;
      }
      EXPECT_EQ(text.error(), Error::OutOfMemory);
      EXPECT_EQ(buffer.text(), "some text to keep");
    }
    EXPECT_EQ(allocator.live_bytes, 0u) << fail_at;
  }
}

// The bytes alone, in exactly their length; nothing at all when empty.
TEST(TextBuffer, HandsOnBytesInExactlyTheirLength) {
  CountingAllocator allocator;
  TextBuffer buffer(allocator);
  // Fifty pieces of 6 bytes give 300, and the live count has no extra byte for a terminator.
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(buffer.write("bytes;"));
  const std::span<char> bytes = *buffer.takeBytes();
  EXPECT_EQ(std::string_view(bytes.data(), bytes.size()), [] {
    std::string expected;
    for (int i = 0; i < 50; ++i) expected += "bytes;";
    return expected;
  }());
  EXPECT_EQ(allocator.live_bytes, bytes.size());
  EXPECT_TRUE(buffer.text().empty());
  // takeBytes returns a plain span that frees nothing itself, so the test returns it with the same
  // size and alignment.
  allocator.free(bytes.data(), bytes.size(), 1);
  EXPECT_TRUE(buffer.takeBytes()->empty());
  EXPECT_EQ(allocator.live_bytes, 0u);
}

TEST(AllocatedText, CopiesAndMoves) {
  CountingAllocator allocator;
  {
    AllocatedText first = *AllocatedText::copy(allocator, "abc");
    AllocatedText second = std::move(first);
    EXPECT_EQ(second.view(), "abc");
    first = *AllocatedText::copy(allocator, "de");
    second = std::move(first);
    EXPECT_EQ(second.view(), "de");
    // "de" and its zero byte make 3; the memory of "abc" went when second was assigned over.
    EXPECT_EQ(allocator.live_bytes, 3u);
  }
  EXPECT_EQ(allocator.live_bytes, 0u);
  FailingAllocator failing(1);
  EXPECT_EQ(AllocatedText::copy(failing, "x").error(), Error::OutOfMemory);
}

}  // namespace

}  // namespace nimbrel
