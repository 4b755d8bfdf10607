#include "terminal/palette/HighlightRuns.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "terminal/palette/FuzzyMatch.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(HighlightRuns, CutsAtTheHighlightsBoundaries) {
  const struct {
    std::string text;
    std::vector<std::size_t> positions;
    std::vector<HighlightRun> expected;
  } cases[] = {
      {"New Tab", {4, 5, 6}, {{"New ", false}, {"Tab", true}}},
      {"New Tab", {0, 4}, {{"N", true}, {"ew ", false}, {"T", true}, {"ab", false}}},
      {"abc", {}, {{"abc", false}}},
      {"abc", {0, 1, 2}, {{"abc", true}}},
      {"abc", {2, 9}, {{"ab", false}, {"c", true}}},
      // Positions count what a reader sees as one character: a letter with
      // its combining accent, a flag of two code points.
      {"Cafe\u0301 \U0001F1EB\U0001F1F7 x",
       {3, 5},
       {{"Caf", false}, {"e\u0301", true}, {" ", false}, {"\U0001F1EB\U0001F1F7", true}, {" x", false}}},
  };
  for (const auto& each : cases) EXPECT_EQ(highlightRuns(each.text, each.positions), each.expected) << each.text;
  EXPECT_THAT(highlightRuns("", std::vector<std::size_t>{0}), IsEmpty());
}

TEST(HighlightRuns, TheMatchersPositionsLandOnTheCharactersTheyMatched) {
  // Whatever the match finds, the highlighted runs spell the query again,
  // up to case.
  const struct {
    std::string query;
    std::string title;
    std::string spelled;
  } cases[] = {
      {"tab", "New Tab", "Tab"},
      {"nt", "New Tab", "NT"},
      {"é", "Résumé Café", "é"},
      {"rc", "Résumé Café", "RC"},
  };
  for (const auto& each : cases) {
    const auto positions = FuzzyMatch::matchedIndices(each.query, each.title);
    ASSERT_TRUE(positions) << each.title;
    std::string spelled;
    for (const HighlightRun& run : highlightRuns(each.title, *positions)) {
      if (run.highlighted) spelled += run.text;
    }
    EXPECT_EQ(spelled, each.spelled) << each.query;
  }
  EXPECT_THAT(highlightRuns("ab", std::vector<std::size_t>{1}),
              ElementsAre(HighlightRun{"a", false}, HighlightRun{"b", true}));
}

}  // namespace
}  // namespace vorlix
