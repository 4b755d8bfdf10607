#include "tui/TextInput.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TestAllocators.h"

namespace nimbrel::tui {
namespace {

// The text with "|" at the cursor.
std::string shown(const TextInput& input) {
  return std::string(input.beforeCursor()) + "|" + std::string(input.afterCursor());
}

struct EditCase {
  const char* before;  // the text, "|" at the cursor
  void (TextInput::*edit)();
  const char* after;
};

TEST(TextInput, WordMovesAndDeletionsStopAtSpaces) {
  const EditCase cases[] = {
      {"rose  pine|", &TextInput::deleteWordBefore, "rose  |"},
      {"rose  |", &TextInput::deleteWordBefore, "|"},
      {"rose   |", &TextInput::moveBackwardWordwise, "|rose   "},
      {"|  pine dawn", &TextInput::moveForwardWordwise, "  pine| dawn"},
      {"|  pine dawn", &TextInput::deleteWordAfter, "| dawn"},
      {"rose pi|ne dawn", &TextInput::moveBackwardWordwise, "rose |pine dawn"},
      {"rose pi|ne dawn", &TextInput::moveForwardWordwise, "rose pine| dawn"},
      {"rose pi|ne dawn", &TextInput::deleteWordBefore, "rose |ne dawn"},
      {"rose pi|ne dawn", &TextInput::deleteWordAfter, "rose pi| dawn"},
      {"|", &TextInput::moveBackwardWordwise, "|"},
      {"|", &TextInput::deleteWordAfter, "|"},
      {"rose|", &TextInput::moveForwardWordwise, "rose|"},
      {"   |", &TextInput::deleteWordBefore, "|"},
      // A space carrying a combining mark belongs to the word.
      {"ab \xCC\x81" "cd|", &TextInput::moveBackwardWordwise, "|ab \xCC\x81" "cd"},
      {"na\xC3\xAFve caf\xC3\xA9|", &TextInput::deleteWordBefore, "na\xC3\xAFve |"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.before);
    const std::string_view before = c.before;
    const std::size_t cursor = before.find('|');
    TextInput input(heapAllocator());
    // Typed in two pieces around the cursor: the second typed first, then
    // the cursor moved to the start and the first typed there.
    ASSERT_TRUE(input.insertSliceAtCursor(before.substr(cursor + 1)));
    while (!input.beforeCursor().empty()) input.moveBackwardWordwise();
    ASSERT_TRUE(input.insertSliceAtCursor(before.substr(0, cursor)));
    ASSERT_EQ(shown(input), before);
    (input.*c.edit)();
    EXPECT_EQ(shown(input), c.after);
  }
}

TEST(TextInput, GrowsBy512BeyondTheClusterWhenTheGapIsTooShort) {
  TextInput input(heapAllocator());
  ASSERT_TRUE(input.insertSliceAtCursor("e\xCC\x81"));  // one cluster of three bytes
  EXPECT_EQ(input.capacity(), 3u + 512u);
  // 512 bytes of room left: more than a cluster of 4, so no growth.
  ASSERT_TRUE(input.insertSliceAtCursor("\xF0\x9F\x98\x80"));
  EXPECT_EQ(input.capacity(), 515u);
  ASSERT_TRUE(input.insertSliceAtCursor(std::string(507, 'x')));
  EXPECT_EQ(input.capacity(), 515u);
  // One byte of gap, not longer than a one-byte cluster: growth.
  ASSERT_TRUE(input.insertSliceAtCursor("y"));
  EXPECT_EQ(input.capacity(), 515u + 1u + 512u);
  EXPECT_EQ(input.beforeCursor(), "e\xCC\x81\xF0\x9F\x98\x80" + std::string(507, 'x') + "y");
}

TEST(TextInput, AFailedGrowthKeepsTheClustersInsertedBefore) {
  testing::FailingAllocator allocator(2);
  TextInput input(allocator);
  ASSERT_TRUE(input.insertSliceAtCursor("ab"));
  EXPECT_EQ(input.insertSliceAtCursor(std::string(600, 'z')).error(), Error::OutOfMemory);
  EXPECT_EQ(input.beforeCursor().size(), input.capacity() - 1);
  EXPECT_EQ(input.beforeCursor().substr(0, 2), "ab");
  EXPECT_EQ(input.afterCursor(), "");
}

}  // namespace
}  // namespace nimbrel::tui

namespace nimbrel::tui {
namespace {

TEST(TextInput, AnInsertionJoiningTheNextClusterLeavesTheCursorAfterIt) {
  TextInput input(heapAllocator());
  ASSERT_TRUE(input.insertSliceAtCursor("\U0001F1E9 x"));
  input.moveBackwardWordwise();
  input.moveBackwardWordwise();
  ASSERT_EQ(shown(input), "|\U0001F1E9 x");
  // Two regional indicators make one flag: the cursor does not stop inside it.
  ASSERT_TRUE(input.insertSliceAtCursor("\U0001F1E6"));
  EXPECT_EQ(shown(input), "\U0001F1E6\U0001F1E9| x");
}

}  // namespace
}  // namespace nimbrel::tui
