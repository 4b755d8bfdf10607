/*
 * Splits the projects into rail entries and hidden ones and counts tabs per project, once, at
 * construction. A layout is then computed from those lists for a given height, without changing
 * the model.
 */
#include "terminal/sidebar/ProjectRailModel.h"

#include <algorithm>
#include <cmath>

#include "terminal/sidebar/ProjectRailTile.h"

namespace vorlix {

// Borrows the tile's badge rule so that both badges read alike.
std::optional<std::string> RailLayout::moreBadge() const { return ProjectRailTile{.tabCount = moreCount}.badge(); }

ProjectRailModel::ProjectRailModel(std::vector<TerminalProject> projects,
                                   const std::vector<std::optional<UUID>>& tabProjects) {
  for (const std::optional<UUID>& id : tabProjects) {
    if (id) ++tab_counts_[*id];
  }
  for (std::size_t index = 0; index < projects.size(); ++index) {
    // The index is taken before the split, so hidden projects still use up positions.
    TerminalProject& project = projects[index];
    if (project.hiddenFromRail) {
      hidden_.push_back(std::move(project));
    } else {
      rail_entries_.push_back({index, std::move(project)});
    }
  }
}

int ProjectRailModel::tabCount(const UUID& projectId) const {
  const auto found = tab_counts_.find(projectId);
  return found != tab_counts_.end() ? found->second : 0;
}

int ProjectRailModel::capacity(double height) {
  // The last tile needs no gap after it, so one spacing is added to the height: 100 points give
  // 112 / 44 = 2.5, two tiles.
  const double fits = std::floor((height + tileSpacing) / (tileHeight + tileSpacing));
  // A negative or not-a-number height still leaves room for the more button.
  return fits >= 1 ? static_cast<int>(std::min(fits, 1e6)) : 1;
}

RailLayout ProjectRailModel::layout(double height) const {
  RailLayout layout{.capacity = capacity(height)};
  const auto capacity = static_cast<std::size_t>(layout.capacity);
  layout.showsMore = capacity < rail_entries_.size() || !hidden_.empty();
  // The more button takes one slot. Capacity is at least 1, so the unsigned subtraction cannot
  // wrap.
  const std::size_t shown = layout.showsMore ? std::min(capacity - 1, rail_entries_.size()) : rail_entries_.size();
  layout.tiles.assign(rail_entries_.begin(), rail_entries_.begin() + static_cast<std::ptrdiff_t>(shown));
  for (std::size_t i = shown; i < rail_entries_.size(); ++i) layout.moreCount += tabCount(rail_entries_[i].project.id);
  for (const TerminalProject& project : hidden_) layout.moreCount += tabCount(project.id);
  return layout;
}

}  // namespace vorlix
