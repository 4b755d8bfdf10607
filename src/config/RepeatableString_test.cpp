/*
 * Checks how values are added, replaced and cleared, that stored and cloned texts are copies of
 * their own, and what is left when memory runs out. The tests feed values through parseCLI and set
 * the overwrite flag by hand between them. Arenas on top of a failing allocator bring about the
 * out-of-memory cases.
 */
#include "config/RepeatableString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestAllocators.h"

namespace nimbrel::config {
namespace {

std::vector<std::string_view> texts(const RepeatableString& value) { return {value.list.begin(), value.list.end()}; }

TEST(RepeatableString, FileValuesAddUpAndCommandLineValuesReplaceThem) {
  Arena arena;
  RepeatableString families;
  ASSERT_TRUE(families.parseCLI(arena, "A"));
  ASSERT_TRUE(families.parseCLI(arena, "B"));
  EXPECT_EQ(texts(families), (std::vector<std::string_view>{"A", "B"}));

  // The flag lasts for one value: "C" clears "A" and "B" and resets it, so "D" is added after "C".
  families.overwrite = true;
  ASSERT_TRUE(families.parseCLI(arena, "C"));
  ASSERT_TRUE(families.parseCLI(arena, "D"));
  EXPECT_FALSE(families.overwrite);
  EXPECT_EQ(texts(families), (std::vector<std::string_view>{"C", "D"}));

  ASSERT_TRUE(families.parseCLI(arena, ""));
  EXPECT_TRUE(families.list.empty());
  EXPECT_EQ(families.parseCLI(arena, std::nullopt), fail(Error::ValueRequired));
}

TEST(RepeatableString, KeepsTheTextUnchangedAndZeroTerminated) {
  Arena arena;
  RepeatableString features;
  std::string text = " \"-calt\", +liga ";
  ASSERT_TRUE(features.parseCLI(arena, text));
  // Changes the source's characters after parsing, so the check below would see x's if the list
  // had kept a view of `text`.
  text.assign(text.size(), 'x');
  ASSERT_EQ(features.list.size(), 1u);
  EXPECT_EQ(features.list[0], " \"-calt\", +liga ");
  // Reads one past the end of the view, which is valid only because the copy is stored with a zero
  // behind it.
  EXPECT_EQ(features.list[0].data()[features.list[0].size()], '\0');
}

TEST(RepeatableString, ManyValuesKeepTheirOrder) {
  Arena arena;
  RepeatableString list;
  std::vector<std::string> expected;
  for (int i = 0; i < 100; ++i) {
    expected.push_back(std::to_string(i));
    ASSERT_TRUE(list.parseCLI(arena, expected.back()));
  }
  EXPECT_TRUE(std::ranges::equal(list.list, expected));
}

TEST(RepeatableString, OutOfMemoryKeepsTheList) {
  testing::FailingAllocator upstream(2, /*fail_after=*/true);
  Arena arena(upstream);
  RepeatableString list;
  ASSERT_TRUE(list.parseCLI(arena, "A"));
  // Too large for what the arena already holds, so storing it takes a new request to the
  // allocator, which is refused.
  const std::string large(8192, 'x');
  EXPECT_EQ(list.parseCLI(arena, large), fail(Error::OutOfMemory));
  EXPECT_EQ(texts(list), (std::vector<std::string_view>{"A"}));

  list.overwrite = true;
  // The old list is cleared before the copy is attempted, so here the failure leaves an empty
  // list, not "A".
  EXPECT_EQ(list.parseCLI(arena, large), fail(Error::OutOfMemory));
  EXPECT_TRUE(list.list.empty());
}

TEST(RepeatableString, CloneCopiesEveryTextInOrder) {
  Arena source_arena;
  RepeatableString families;
  // The empty text at the end clears the two names before it, which leaves "B" as the only text to
  // clone.
  for (const std::string_view name : {"A", "Fira Code", ""}) ASSERT_TRUE(families.parseCLI(source_arena, name));
  ASSERT_TRUE(families.parseCLI(source_arena, "B"));
  families.overwrite = true;

  Arena arena;
  const RepeatableString copy = families.clone(arena).value();
  EXPECT_EQ(texts(copy), (std::vector<std::string_view>{"B"}));
  EXPECT_FALSE(copy.overwrite);

  // The flag set on the source is still pending, since clone leaves the source alone, so "C"
  // replaces "B" and "D" is then added to it.
  ASSERT_TRUE(families.parseCLI(source_arena, "C"));
  const RepeatableString two = families.clone(arena).value();
  EXPECT_EQ(texts(two), (std::vector<std::string_view>{"C"}));
  ASSERT_TRUE(families.parseCLI(source_arena, "D"));
  const RepeatableString both = families.clone(arena).value();
  EXPECT_EQ(texts(both), (std::vector<std::string_view>{"C", "D"}));
  for (std::size_t i = 0; i < both.list.size(); ++i) {
    // Different addresses show that the characters were copied, not just the views of them.
    EXPECT_NE(both.list[i].data(), families.list[i].data());
    EXPECT_EQ(both.list[i].data()[both.list[i].size()], '\0');
  }
}

TEST(RepeatableString, CloneReportsOutOfMemory) {
  Arena source_arena;
  RepeatableString families;
  ASSERT_TRUE(families.parseCLI(source_arena, "A"));
  // Only the target arena gets the failing allocator, so the parsing above succeeds and the error
  // comes from clone.
  testing::FailingAllocator upstream(1);
  Arena arena(upstream);
  EXPECT_EQ(families.clone(arena), fail(Error::OutOfMemory));
}

TEST(RepeatableString, EqualityIgnoresTheOverwriteFlagButNotTheOrder) {
  Arena arena;
  RepeatableString ab, ab_overwrite, ba;
  for (auto* list : {&ab, &ab_overwrite}) {
    ASSERT_TRUE(list->parseCLI(arena, "A"));
    ASSERT_TRUE(list->parseCLI(arena, "B"));
  }
  ab_overwrite.overwrite = true;
  ASSERT_TRUE(ba.parseCLI(arena, "B"));
  ASSERT_TRUE(ba.parseCLI(arena, "A"));
  EXPECT_EQ(ab, ab_overwrite);
  EXPECT_NE(ab, ba);
}

}  // namespace
}  // namespace nimbrel::config
