/*
 * Pins the ranking at two levels: the raw score of one text, then the order and content of the
 * rows built from such scores. The row tests mostly compare stored indices, which show both which
 * projects matched and how they were ordered. The score table explains the orders expected further
 * down, so a change to the scoring can break both.
 */
#include "terminal/sidebar/ProjectOverflowRanking.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlix {
namespace {

using ProjectOverflowPopover::filteredRows;
using ProjectOverflowPopover::textScore;

// The folder can be absent or present but empty; the two take different paths in the ranking and
// are both tested.
TerminalProject named(std::string name, std::optional<std::string> folder = std::nullopt) {
  return TerminalProject{.id = UUID(), .name = std::move(name), .folderPath = std::move(folder)};
}

std::vector<std::int64_t> indicesOf(const std::vector<ProjectOverflowRow>& rows) {
  std::vector<std::int64_t> indices;
  for (const ProjectOverflowRow& row : rows) indices.push_back(row.railIndex);
  return indices;
}

TEST(ProjectOverflowRanking, TextScoresFollowExactSubstringInitialsAndSubsequence) {
  struct Case {
    const char* query;
    const char* text;
    double score;
  };
  // Expected values are written as sums to show their parts. "back" covers 4 of the 7 characters
  // of "backend" and starts it: 0.6 + 0.143 + 0.15 = 0.893. "end" does not start it and gets no
  // 0.15. For "abcde" the same sum would be 0.958, so 0.95 shows the cap.
  const Case cases[] = {
      {"api", "api", 1.0},
      {"back", "backend", 0.6 + 0.25 * 4 / 7 + 0.15},
      {"abcde", "abcdef", 0.95},
      {"end", "backend", 0.6 + 0.25 * 3 / 7},
      {"as", "api-server", 0.6},
      {"tml", "terminal", 0.225},
      {"zzz", "terminal", 0},
      {"x", "", 0},
      // Characters are user-perceived: "é" written as e and a combining
      // accent is one of them, and equals the precomposed one.
      {"caf\u00e9", "cafe\u0301", 1.0},
      {"\u00e9", "cafe\u0301s", 0.6 + 0.25 * 1 / 5},
      // Diacritics are not folded.
      {"cafe", "caf\u00e9", 0},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string(row.query) + " in " + row.text);
    EXPECT_NEAR(textScore(row.query, row.text), row.score, 1e-9);
  }
}

TEST(ProjectOverflowRanking, BlankQueriesKeepEveryProjectInStoredOrder) {
  const std::vector<TerminalProject> projects = {named("web"), named("api"), named("docs")};
  for (const char* query : {"", "   ", "\n\n", " \t\n "}) {
    SCOPED_TRACE(query);
    EXPECT_EQ(indicesOf(filteredRows(projects, query)), (std::vector<std::int64_t>{0, 1, 2}));
  }
}

TEST(ProjectOverflowRanking, RowsRankByScoreThenStoredOrder) {
  struct Case {
    const char* what;
    std::vector<TerminalProject> projects;
    const char* query;
    std::vector<std::int64_t> order;
  };
  // In the third case apiary starts with the query and leads, my-api contains it and scores 0.725,
  // and the equal folder gets only 0.5. In the fourth, an initials match at 0.6 beats the folder,
  // since half of a substring score is at most 0.475.
  const Case cases[] = {
      {"an upper-case exact name leads", {named("rapid"), named("api")}, "API", {1, 0}},
      {"trimmed before matching", {named("rapid"), named("api")}, "  api\n", {1, 0}},
      {"a folder equal to the query ranks below names containing it",
       {named("other", "api"), named("my-api"), named("apiary")}, "api", {2, 1, 0}},
      {"an initials name match beats a folder substring", {named("a-p-i"), named("x", "/api")}, "api", {0, 1}},
      {"equal scores keep stored order", {named("zeta-web"), named("alfa-web")}, "web", {0, 1}},
      {"nothing matching is empty", {named("web"), named("api")}, "qqq", {}},
      {"no folder: the name alone", {named("backend"), named("docs", std::nullopt)}, "back", {0}},
      {"an empty folder is ignored", {named("docs", ""), named("back")}, "back", {1}},
      {"an empty name is scored on its folder", {named("", "/src/back")}, "back", {0}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(indicesOf(filteredRows(row.projects, row.query)), row.order);
  }
}

TEST(ProjectOverflowRanking, RowsCarryTheirProjectAndRailIndex) {
  const std::vector<TerminalProject> projects = {named("docs"), named("backend", "/src/b")};
  const std::vector<ProjectOverflowRow> rows = filteredRows(projects, "back");
  // Stops the test here if the count is wrong, because the lines below index the first row.
  ASSERT_EQ(rows.size(), 1U);
  // The only row sits at position 0 but keeps stored index 1.
  EXPECT_EQ(rows[0].railIndex, 1);
  EXPECT_EQ(rows[0].project, projects[1]);
}

}  // namespace
}  // namespace vorlix
