#include "terminal/sidebar/ProjectOverflowRanking.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "base/TextCase.h"
#include "base/TrimmedText.h"
#include "terminal/palette/FuzzyMatch.h"
#include "terminal/palette/MatchCharacters.h"

namespace vorlix::ProjectOverflowPopover {

namespace {

constexpr double substringBase = 0.6;
constexpr double substringCoverage = 0.25;
constexpr double prefixBonus = 0.15;
constexpr double substringCeiling = 0.95;
// A folder path is weaker evidence than the project's own name.
constexpr double folderWeight = 0.5;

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
  if (loweredText.empty()) return 0;
  const MatchCharacters text = matchCharacters(loweredText);
  const MatchCharacters query = matchCharacters(loweredQuery);
  if (text.keys == query.keys) return 1.0;
  if (const std::optional<std::size_t> at = findCharacters(text.keys, query.keys)) {
    double score = substringBase + substringCoverage * static_cast<double>(query.keys.size()) /
                                       static_cast<double>(text.keys.size());
    if (*at == 0) score += prefixBonus;
    return std::min(score, substringCeiling);
  }
  if (const auto initials = FuzzyMatch::wordInitialsScore(loweredQuery, loweredText)) return *initials;
  if (const auto subsequence = FuzzyMatch::subsequenceScore(loweredQuery, loweredText)) return *subsequence;
  return 0;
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
  std::ranges::sort(scored, [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  std::vector<ProjectOverflowRow> rows;
  rows.reserve(scored.size());
  for (const auto& [score, i] : scored) rows.push_back({projects[i], static_cast<std::int64_t>(i)});
  return rows;
}

}  // namespace vorlix::ProjectOverflowPopover
