#pragma once

// What the model sees of the workspace in one chat: which projects are in
// scope (the active one, every one, or the active one and chosen others),
// which panes are attached, and which of five kinds of per-project material
// go in. Stale ids are kept and never an error: the resolution and the
// summary leave out what no longer exists.
//
// Coded with all eight keys always; a missing or null key reads as the
// default's value, while an unknown mode, a wrong type or an id that does
// not parse fails the scope. The id sets are written sorted by their
// upper-case text (the order of their bytes), so an unchanged scope writes
// equal bytes.

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/UUID.h"

namespace vorlix {

struct AgentSessionContextScope {
  enum class Mode : std::uint8_t {
    // "current": the active project only.
    currentProject,
    // "all": the active project, then every other one.
    allProjects,
    // "custom": the active project, then the selected ones that exist.
    custom,
  };

  Mode mode = Mode::currentProject;
  // Kept, but not consulted, outside custom mode.
  std::set<UUID> selectedProjectIds = {};
  bool includePinned = true;
  // The README and documentation context.
  bool includeProjectContext = true;
  bool includeMemory = true;
  // The active project's system-prompt addendum.
  bool includeAddendum = true;
  bool includeNotes = true;
  // The attached panes.
  std::set<UUID> selectedTabIds = {};

  friend bool operator==(const AgentSessionContextScope&, const AgentSessionContextScope&) = default;

  // The scope of every chat that has none stored: the value an empty JSON
  // object decodes to.
  static const AgentSessionContextScope& defaultScope();

  static std::string_view rawValue(Mode mode);
  static std::optional<Mode> modeFromRaw(std::string_view raw);

  // The active project id (or none) first, then the other projects in
  // scope, each once: every existing project in `allIds` order, or the
  // selected ones that exist in the order of their upper-case text.
  std::vector<std::optional<UUID>> orderedProjectIds(const std::optional<UUID>& active,
                                                     std::span<const UUID> allIds) const;

  // The scope chip's line: "All projects", or the active project's name
  // ("Current" without one) with " +N" for the selected projects counted in
  // custom mode, then " · N tab(s)" for the attached panes counted. Lists
  // not given count every selected id.
  std::string summaryText(const std::optional<std::string>& activeName,
                          const std::optional<std::set<UUID>>& existingIds,
                          const std::optional<std::set<UUID>>& attachablePaneIds) const;
};

void to_json(nlohmann::json& json, const AgentSessionContextScope& scope);
void from_json(const nlohmann::json& json, AgentSessionContextScope& scope);

}  // namespace vorlix
