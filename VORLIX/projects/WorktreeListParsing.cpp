/*
 * Reads git's porcelain worktree list, where a blank line ends each record. Other lines, such as
 * the commit, are passed over, and a detached worktree gets no branch.
 */
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

#include "projects/WorktreeRunner.h"

namespace vorlix {

std::vector<WorktreeRunner::WorktreeInfo> WorktreeRunner::parseWorktreeList(std::string_view porcelain) {
  constexpr std::string_view path_prefix = "worktree ";
  constexpr std::string_view branch_prefix = "branch refs/heads/";
  std::vector<WorktreeInfo> records;
  std::optional<std::string> path;
  std::optional<std::string> branch;
  const auto endRecord = [&] {
    // The last field is true only for the first record; git lists the main worktree first.
    if (path) records.push_back({*path, branch, records.empty()});
    path.reset();
    branch.reset();
  };
  for (const auto piece : porcelain | std::views::split('\n')) {
    const std::string_view line(piece.begin(), piece.end());
    if (line.empty()) {
      endRecord();
    } else if (line.starts_with(path_prefix)) {
      path = std::string(line.substr(path_prefix.size()));
    } else if (line.starts_with(branch_prefix)) {
      branch = std::string(line.substr(branch_prefix.size()));
    }
  }
  // Closes a last record with no blank line after it; otherwise the path is already reset and
  // nothing is added.
  endRecord();
  return records;
}

}  // namespace vorlix
