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
  text.assign(text.size(), 'x');
  ASSERT_EQ(features.list.size(), 1u);
  EXPECT_EQ(features.list[0], " \"-calt\", +liga ");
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
  const std::string large(8192, 'x');
  EXPECT_EQ(list.parseCLI(arena, large), fail(Error::OutOfMemory));
  EXPECT_EQ(texts(list), (std::vector<std::string_view>{"A"}));

  list.overwrite = true;
  EXPECT_EQ(list.parseCLI(arena, large), fail(Error::OutOfMemory));
  EXPECT_TRUE(list.list.empty());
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
