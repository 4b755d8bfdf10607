#pragma once

// The rows of the project overflow list and the ranking that narrows them
// as the user types: best match first, ties in stored order. Pure; nothing
// is cached, so the result always follows the current list and query.

#include <cstdint>
#include <string_view>
#include <vector>

#include "terminal/windows/TerminalProject.h"

namespace vorlix {

struct ProjectOverflowRow {
  TerminalProject project = {};
  // The project's 0-based position in the full, stored list; drops use it
  // as their target index.
  std::int64_t railIndex = 0;
};

namespace ProjectOverflowPopover {

// Whether the query holds anything but white space and line breaks.
bool hasQuery(std::string_view query);

// Every project in stored order for a blank query; otherwise the projects
// whose name, or (at half weight) folder path, matches, best first.
std::vector<ProjectOverflowRow> filteredRows(const std::vector<TerminalProject>& projects, std::string_view query);

// The score of an already lower-cased text against the lower-cased query,
// in user-perceived characters: 1 for equal, a substring from 0.6 up to
// 0.95, else the palette's initials and subsequence scores, else 0.
double textScore(std::string_view loweredQuery, std::string_view loweredText);

}  // namespace ProjectOverflowPopover

}  // namespace vorlix
