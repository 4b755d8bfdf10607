#include "tui/OscRequests.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TestAllocators.h"
#include "tui/TestFlushingWriter.h"

namespace nimbrel::tui {
namespace {

TEST(OscRequests, TitlesAreWrittenWithoutControlsAndFlushed) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Nimbrel", "\x1b]2;Nimbrel\x1b\\|"},
      {"a\x1b]2;b\x07" "c\xC2\x9B", "\x1b]2;a]2;bc\x1b\\|"},
      {"", "\x1b]2;\x1b\\|"},
  };
  for (const auto& [title, bytes] : cases) {
    testing::RecordingWriter writer;
    ASSERT_TRUE(setTitle(writer, title));
    EXPECT_EQ(writer.recorded, bytes);
  }
}

TEST(OscRequests, ClipboardTextGoesOutInBase64) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"abc", "\x1b]52;c;YWJj\x1b\\|"},
      {"ab", "\x1b]52;c;YWI=\x1b\\|"},
      {"", "\x1b]52;c;\x1b\\|"},
  };
  for (const auto& [text, bytes] : cases) {
    testing::RecordingWriter writer;
    nimbrel::testing::CountingAllocator allocator;
    ASSERT_TRUE(copyToClipboard(writer, allocator, text));
    EXPECT_EQ(writer.recorded, bytes);
    EXPECT_EQ(allocator.live_bytes, 0u);
  }
}

TEST(OscRequests, NoClipboardByteIsWrittenWithoutMemory) {
  testing::RecordingWriter writer;
  nimbrel::testing::FailingAllocator allocator(1);
  EXPECT_EQ(copyToClipboard(writer, allocator, "abc").error(), Error::OutOfMemory);
  EXPECT_EQ(writer.recorded, "");
}

}  // namespace
}  // namespace nimbrel::tui
