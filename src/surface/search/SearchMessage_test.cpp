/*
 * Checks how a needle is packed into a message: its bytes must read back unchanged from the inline
 * buffer or from the allocated copy, and dispose must give that copy back.
 */
#include "surface/search/SearchMessage.h"
#include "surface/search/SearchThread.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TestAllocators.h"

namespace nimbrel::surface::search {
namespace {

TEST(SearchMessageTest, NeedlesUpTo255BytesStayInlineLongerOnesAreCopied) {
  // 255 is the largest length the one-byte count can hold, so 255 and 256 sit on either side of
  // the switch.
  const std::pair<std::size_t, NeedleData::Kind> cases[] = {
      {0, NeedleData::Kind::small},
      {255, NeedleData::Kind::small},
      {256, NeedleData::Kind::alloc},
      {4000, NeedleData::Kind::alloc},
  };
  for (const auto& [length, kind] : cases) {
    SCOPED_TRACE(length);
    nimbrel::testing::CountingAllocator allocator;
    std::string needle(length, '\0');
    for (std::size_t i = 0; i < length; ++i) needle[i] = char('a' + i % 26);
    const SearchMessage message = *SearchThread::needleMessage(allocator, needle);
    needle.assign(length, '?');  // the message keeps its own bytes
    EXPECT_EQ(message.payload.change_needle.kind, kind);
    ASSERT_EQ(message.payload.change_needle.view().size(), length);
    for (std::size_t i = 0; i < length; ++i) ASSERT_EQ(message.payload.change_needle.view()[i], char('a' + i % 26));
    dispose(message);
    EXPECT_EQ(allocator.live_bytes, 0u) << "dispose frees the copy";
  }
}

TEST(SearchMessageTest, ANeedleThatCannotBeCopiedIsOutOfMemory) {
  nimbrel::testing::FailingAllocator failing(1);
  // 300 bytes are too many for the inline form, so the call has to allocate and meets the failing
  // allocator.
  EXPECT_EQ(SearchThread::needleMessage(failing, std::string(300, 'x')).error(), Error::OutOfMemory);
}

}  // namespace
}  // namespace nimbrel::surface::search
