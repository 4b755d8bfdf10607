/*
 * Checks rows and footers together on small texts, then the title's fallback to the pane's side.
 */
#include "terminal/splits/PaneDiff.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vorlix {
namespace {

using ::testing::ElementsAre;

TEST(PaneDiff, PairsLinesByPositionAndCountsTheMismatches) {
  // Row 2 differs by its text and row 3 because the left side has run out, which makes two
  // mismatches.
  const auto rows = paneDiffRows("a\nb", "a\nc\nd");
  EXPECT_THAT(rows, ElementsAre(PaneDiffRow{1, "a", "a"}, PaneDiffRow{2, "b", "c"}, PaneDiffRow{3, "", "d"}));
  EXPECT_EQ(paneDiffFooter(rows), "2 mismatched lines");
}

TEST(PaneDiff, ReadsAnEmptyTextAsOneEmptyLineAndATrailingLineFeedAsAnother) {
  const auto empty = paneDiffRows("", "");
  EXPECT_THAT(empty, ElementsAre(PaneDiffRow{1, "", ""}));
  EXPECT_EQ(paneDiffFooter(empty), "0 mismatched lines");
  // The left text's last empty line meets the right side's padding, so row 2 does not count as
  // differing.
  const auto trailing = paneDiffRows("x\n", "x");
  EXPECT_THAT(trailing, ElementsAre(PaneDiffRow{1, "x", "x"}, PaneDiffRow{2, "", ""}));
  EXPECT_EQ(paneDiffFooter(paneDiffRows("x", "y")), "1 mismatched line");
}

TEST(PaneDiff, TitlesAnUntitledPaneByItsSide) {
  EXPECT_EQ(paneDiffTitle("", true), "Pane A");
  EXPECT_EQ(paneDiffTitle("", false), "Pane B");
  EXPECT_EQ(paneDiffTitle("vim", false), "vim");
}

}  // namespace
}  // namespace vorlix
