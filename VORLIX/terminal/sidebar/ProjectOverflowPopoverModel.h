#pragma once

// The state of the project overflow popover: the search text, the keyboard
// highlight and the drag in progress, with the keyboard commands over the
// filtered rows. The rows are filtered afresh on every use. Main thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/UUID.h"
#include "terminal/sidebar/ProjectOverflowRanking.h"
#include "terminal/windows/TerminalProject.h"

namespace vorlix {

class ProjectOverflowPopoverModel {
 public:
  enum class EscapeResult : std::uint8_t { cleared, dismissed };

  // Every project in stored order, hidden ones included.
  std::vector<TerminalProject> projects;
  std::optional<UUID> currentProjectId;
  // The row under a drag, by rail index, and the project dragged from here.
  std::optional<std::int64_t> dropIndex;
  std::optional<UUID> dragId;
  // Switches to a project; the caller closes the popover after it.
  std::function<void(const UUID&)> onSelect;
  std::function<void()> dismiss;

  const std::string& query() const { return query_; }
  // Any change moves the highlight back to the first row.
  void setQuery(std::string query);
  int highlight() const { return highlight_; }

  bool hasQuery() const;
  std::vector<ProjectOverflowRow> rows() const;
  // 0 for an empty list, else the highlight within the list.
  std::size_t clampedHighlight() const;
  // The row drawn highlighted: only while there is a query and a row.
  std::optional<std::size_t> drawnHighlight() const;
  // "No projects match": a query and no rows.
  bool showsNoMatches() const;

  // Up is -1, down +1; no wrapping, nothing for an empty list.
  void moveHighlight(int step);
  // Calls onSelect with the highlighted row's project; none for an empty list.
  std::optional<UUID> selectHighlighted();
  // Clears a query, else dismisses.
  EscapeResult handleEscape();
  void clearQuery();

  // Rows are dragged and dropped on only while every row shows at its
  // stored position.
  bool reorderEnabled() const { return !hasQuery(); }
  // Whether the drop marker shows at the top of that row; a row never marks
  // itself.
  bool showsDropIndicator(const ProjectOverflowRow& row) const;

 private:
  std::string query_;
  int highlight_ = 0;
};

}  // namespace vorlix
