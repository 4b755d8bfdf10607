#pragma once

// What the project rail shows for a height: the tiles of the projects on the
// rail that fit, in store order, and a more button that leads to the rest
// and counts their tabs. Nothing is stored: a new height is a new answer.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/UUID.h"
#include "terminal/windows/TerminalProject.h"

namespace vorlix {

struct RailEntry {
  // The project's position in the full list, hidden projects counted: a
  // drop on its tile moves within that list.
  std::size_t index = 0;
  TerminalProject project = {};

  friend bool operator==(const RailEntry&, const RailEntry&) = default;
};

struct RailLayout {
  int capacity = 1;
  std::vector<RailEntry> tiles = {};
  bool showsMore = false;
  // The tabs of the projects that are not among the tiles.
  int moreCount = 0;

  // The count, "99+" from 100; none at 0.
  std::optional<std::string> moreBadge() const;
};

class ProjectRailModel {
 public:
  static constexpr double tileHeight = 32;
  static constexpr double tileSpacing = 12;

  // `tabProjects`: the project of every open tab, none for a tab without one.
  ProjectRailModel(std::vector<TerminalProject> projects, const std::vector<std::optional<UUID>>& tabProjects);

  // Projects without a tab have no entry.
  const std::map<UUID, int>& projectTabCounts() const { return tab_counts_; }
  int tabCount(const UUID& projectId) const;
  const std::vector<RailEntry>& railEntries() const { return rail_entries_; }
  const std::vector<TerminalProject>& hiddenRailProjects() const { return hidden_; }

  // How many 32-point tiles 12 points apart fit in `height`; at least one.
  static int capacity(double height);
  RailLayout layout(double height) const;

 private:
  std::map<UUID, int> tab_counts_;
  std::vector<RailEntry> rail_entries_;
  std::vector<TerminalProject> hidden_;
};

}  // namespace vorlix
