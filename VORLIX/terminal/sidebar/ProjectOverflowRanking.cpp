/*
 * Turns the stored projects and the typed query into the rows to show. The query is trimmed and
 * lower-cased once, then each project gets the better of its name score and its halved folder
 * score. Projects scoring 0 drop out and the rest are sorted as score and index pairs, so projects
 * are copied only into the final rows.
 */
#include "terminal/sidebar/ProjectOverflowRanking.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "base/TextCase.h"
#include "base/TrimmedText.h"
#include "terminal/palette/PaletteRanking.h"

namespace vorlix::ProjectOverflowPopover {

namespace {

// A folder path is weaker evidence than the project's own name.
constexpr double folderWeight = 0.5;

// For "api", a folder equal to it gives 0.5 * 1 = 0.5, while a name that merely contains it scores
// at least 0.6 and so ranks higher.
double rowScore(const TerminalProject& project, std::string_view q) {
  const double name = project.name.empty() ? 0 : textScore(q, lowercased(project.name));
  double folder = 0;
  if (project.folderPath && !project.folderPath->empty()) {
    folder = folderWeight * textScore(q, lowercased(*project.folderPath));
  }
  return std::max(name, folder);
}

}  // namespace

bool hasQuery(std::string_view query) { return trimmedNonEmpty(query).has_value(); }

double textScore(std::string_view loweredQuery, std::string_view loweredText) {
  // The palette's field score is the same measure; one implementation.
  return paletteFieldScore(loweredQuery, loweredText);
}

std::vector<ProjectOverflowRow> filteredRows(const std::vector<TerminalProject>& projects, std::string_view query) {
  const std::optional<std::string> trimmed = trimmedNonEmpty(query);
  if (!trimmed) {
    std::vector<ProjectOverflowRow> rows;
    rows.reserve(projects.size());
    for (std::size_t i = 0; i < projects.size(); ++i) rows.push_back({projects[i], static_cast<std::int64_t>(i)});
    return rows;
  }
  const std::string q = lowercased(*trimmed);
  std::vector<std::pair<double, std::size_t>> scored;
  for (std::size_t i = 0; i < projects.size(); ++i) {
    const double score = rowScore(projects[i], q);
    if (score > 0) scored.emplace_back(score, i);
  }
  // The sort is not stable by itself; comparing the indices on equal scores is what keeps stored
  // order.
  std::ranges::sort(scored, [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  std::vector<ProjectOverflowRow> rows;
  rows.reserve(scored.size());
  // The index is the project's place in the full list, not its rank, because drops target that
  // list.
  for (const auto& [score, i] : scored) rows.push_back({projects[i], static_cast<std::int64_t>(i)});
  return rows;
}

}  // namespace vorlix::ProjectOverflowPopover
