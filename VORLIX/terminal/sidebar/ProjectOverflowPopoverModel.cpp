/*
 * Drives a searchable project list from the keyboard. The query decides which rows there are, and
 * the stored highlight is only a wish: it is clamped to the freshly filtered rows whenever it is
 * used, so it may go stale when the projects change. Moving and selecting both start from the
 * clamped place.
 */
#include "terminal/sidebar/ProjectOverflowPopoverModel.h"

#include <algorithm>
#include <utility>

namespace vorlix {

void ProjectOverflowPopoverModel::setQuery(std::string query) {
  query_ = std::move(query);
  highlight_ = 0;
}

bool ProjectOverflowPopoverModel::hasQuery() const { return ProjectOverflowPopover::hasQuery(query_); }

std::vector<ProjectOverflowRow> ProjectOverflowPopoverModel::rows() const {
  return ProjectOverflowPopover::filteredRows(projects, query_);
}

namespace {

// A highlight of 7 over 3 rows gives 2. An empty list gives 0, which is no valid index there, so
// callers check for rows before indexing.
std::size_t clampedTo(int highlight, std::size_t count) {
  if (count == 0 || highlight <= 0) return 0;
  return std::min(static_cast<std::size_t>(highlight), count - 1);
}

}  // namespace

std::size_t ProjectOverflowPopoverModel::clampedHighlight() const { return clampedTo(highlight_, rows().size()); }

std::optional<std::size_t> ProjectOverflowPopoverModel::drawnHighlight() const {
  if (!hasQuery()) return std::nullopt;
  const std::size_t count = rows().size();
  if (count == 0) return std::nullopt;
  return clampedTo(highlight_, count);
}

bool ProjectOverflowPopoverModel::showsNoMatches() const { return hasQuery() && rows().empty(); }

void ProjectOverflowPopoverModel::moveHighlight(int step) {
  const std::size_t count = rows().size();
  if (count == 0) return;
  // Stepping from the clamped place makes a stale 7 over 3 rows go to 1 on a step up, not to 6.
  const int moved = static_cast<int>(clampedTo(highlight_, count)) + step;
  highlight_ = std::clamp(moved, 0, static_cast<int>(count) - 1);
}

std::optional<UUID> ProjectOverflowPopoverModel::selectHighlighted() {
  // Filtered once and kept, so the bounds and the lookup use the same rows.
  const std::vector<ProjectOverflowRow> list = rows();
  if (list.empty()) return std::nullopt;
  const UUID id = list[clampedTo(highlight_, list.size())].project.id;
  if (onSelect) onSelect(id);
  return id;
}

ProjectOverflowPopoverModel::EscapeResult ProjectOverflowPopoverModel::handleEscape() {
  if (hasQuery()) {
    setQuery({});
    return EscapeResult::cleared;
  }
  if (dismiss) dismiss();
  return EscapeResult::dismissed;
}

void ProjectOverflowPopoverModel::clearQuery() { setQuery({}); }

bool ProjectOverflowPopoverModel::showsDropIndicator(const ProjectOverflowRow& row) const {
  // The drop index is compared with the row's rail index, not its place in the list. Without a
  // dragId no row is excluded as the dragged one.
  return reorderEnabled() && dropIndex == row.railIndex && dragId != row.project.id;
}

}  // namespace vorlix
