/*
 * Checks the list markers from a table of cases, then the parser registry, then the table sizes.
 * The registry is shared by the whole process, so the tests that touch it use a fixture that
 * empties it afterwards, and they compare generations against a starting value rather than a fixed
 * number.
 */
#include "base/AgentMarkdown.h"

#include <gtest/gtest.h>

namespace {

using vorlix::AgentMarkdown::Block;
using vorlix::AgentMarkdown::ListItem;
using vorlix::AgentMarkdown::numberListItems;

ListItem ordered(int depth, std::optional<int> number = std::nullopt) {
  return {.text = "x", .depth = depth, .ordered = true, .number = number};
}
ListItem bullet(int depth) { return {.text = "x", .depth = depth, .ordered = false, .number = std::nullopt}; }

struct NumberingCase {
  const char* why;
  std::vector<ListItem> items;
  std::vector<std::string> markers;
};

TEST(AgentMarkdown, NumbersItemsPerDepth) {
  // In the fourth case the count at depth 0 runs 1, 2, 3 across the deeper items, while depth 1
  // gives 1, 2 and then restarts at its explicit 4. In the case after it, the bullet opens depth 1
  // with a count of 0, so the ordered item that follows is 1.
  const NumberingCase cases[] = {
      {"no items", {}, {}},
      {"a plain ordered list counts from 1", {ordered(0), ordered(0), ordered(0)}, {"1.", "2.", "3."}},
      {"an explicit start sets the first number only",
       {ordered(0, 7), ordered(0, 1), ordered(0)},
       {"7.", "8.", "9."}},
      {"returning to a shallower depth continues its count",
       {ordered(0), ordered(1), ordered(1), ordered(0), ordered(1, 4), ordered(0)},
       {"1.", "1.", "2.", "2.", "4.", "3."}},
      {"a deeper item restarts its depth even after an unordered spell",
       {ordered(0), bullet(1), ordered(1), ordered(0), ordered(1)},
       {"1.", "◦", "1.", "2.", "1."}},
      {"an explicit 0 starts at 0", {ordered(0, 0), ordered(0)}, {"0.", "1."}},
      {"bullets by depth modulo 3",
       {bullet(0), bullet(1), bullet(2), bullet(3), bullet(4), bullet(5)},
       {"•", "◦", "▪", "•", "◦", "▪"}},
      {"a first item deeper than 0 is still first", {ordered(2, 3), ordered(2)}, {"3.", "4."}},
  };
  for (const NumberingCase& test : cases) {
    EXPECT_EQ(numberListItems(test.items), test.markers) << test.why;
  }
}

class ParserRegistry : public ::testing::Test {
 protected:
  // Runs even when an assertion ends the test early, so no parser is left behind for a later test.
  ~ParserRegistry() override { vorlix::AgentMarkdown::installParser(nullptr); }
};

TEST_F(ParserRegistry, WithoutAParserParsingFails) {
  vorlix::AgentMarkdown::installParser(nullptr);
  const auto blocks = vorlix::AgentMarkdown::parse("# Title");
  ASSERT_FALSE(blocks);
  EXPECT_EQ(blocks.error().message, "Markdown parser unavailable");
  EXPECT_EQ(blocks.error().domain, "AgentMarkdown");
}

TEST_F(ParserRegistry, TheInstalledParserGivesTheBlocksAndEachInstallCounts) {
  const std::uint64_t before = vorlix::AgentMarkdown::parserGeneration();
  vorlix::AgentMarkdown::installParser([](std::string_view text) {
    // The stub echoes its input in a paragraph, which shows that parse passes the text through,
    // and adds a rule so that the order of blocks is checked too.
    return std::vector<Block>{vorlix::AgentMarkdown::Paragraph{std::string(text)}, vorlix::AgentMarkdown::Rule{}};
  });
  EXPECT_EQ(vorlix::AgentMarkdown::parserGeneration(), before + 1);
  const auto blocks = vorlix::AgentMarkdown::parse("text");
  ASSERT_TRUE(blocks);
  EXPECT_EQ(*blocks, (std::vector<Block>{vorlix::AgentMarkdown::Paragraph{"text"}, vorlix::AgentMarkdown::Rule{}}));
  // Removing the parser counts as an install too, which takes the generation from before + 1 to
  // before + 2.
  vorlix::AgentMarkdown::installParser(nullptr);
  EXPECT_EQ(vorlix::AgentMarkdown::parserGeneration(), before + 2);
  EXPECT_FALSE(vorlix::AgentMarkdown::parse("text"));
}

TEST(AgentMarkdown, ATableHasAsManyColumnsAsItsWidestRowAndLeadingBeyondItsAlignments) {
  using vorlix::AgentMarkdown::ColumnAlignment;
  // Two headers against a longest row of three cells give three columns; only one alignment is
  // given, so column 2 falls back to leading.
  const vorlix::AgentMarkdown::Table table{
      .headers = {"A", "B"}, .rows = {{"1"}, {"1", "2", "3"}}, .alignments = {ColumnAlignment::trailing}};
  EXPECT_EQ(table.columnCount(), 3u);
  EXPECT_EQ(table.alignment(0), ColumnAlignment::trailing);
  EXPECT_EQ(table.alignment(2), ColumnAlignment::leading);
  EXPECT_EQ(vorlix::AgentMarkdown::Table{}.columnCount(), 0u);
}

}  // namespace
