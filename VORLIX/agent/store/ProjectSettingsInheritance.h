#pragma once

// Which agent settings a project can take from the global ones, field by
// field. A project owns some of these fields; every field it does not own
// follows the global value, so a later global change reaches it. Three
// fields are not in the table: `projectId`, `approvalRules` (owned through
// the extra name "approvalRules") and `autoApprove`, which projects never
// take from the global settings.

#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "agent/store/ProjectAgentSettings.h"

namespace vorlix::ProjectSettingsInheritance {

struct Field {
  // The field's JSON key, and the word stored in owned-field sets.
  std::string_view name;
  bool (*differs)(const ProjectAgentSettings& a, const ProjectAgentSettings& b);
  // Sets this one field of `destination` to the value of `source`.
  void (*copy)(ProjectAgentSettings& destination, const ProjectAgentSettings& source);
  // Sets an optional field absent; null for a plain field.
  void (*clear)(ProjectAgentSettings& settings);
};

// Sorted, so that a save writes them in order.
using FieldNames = std::set<std::string, std::less<>>;

inline constexpr std::string_view approvalRulesName = "approvalRules";

// The 36 rows in their fixed order; every pass runs in it.
std::span<const Field> fields();

// The names of the rows whose field differs between the two.
FieldNames changedFields(const ProjectAgentSettings& before, const ProjectAgentSettings& after);

// A copy in which every optional field whose name is not owned is absent.
ProjectAgentSettings clearUnowned(ProjectAgentSettings settings, const FieldNames& owned);

}  // namespace vorlix::ProjectSettingsInheritance
