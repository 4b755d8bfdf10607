/*
 * Decides which projects a chat's scope covers, words the scope as one line and codes it as JSON.
 * Both the project list and the summary filter the stored selection against ids the caller passes
 * in, so stale ids stay in the scope without showing up in either. The default scope, built from
 * the member initialisers, is also the source of every fallback in decoding, so changing an
 * initialiser changes how stored scopes with missing keys read.
 */
#include "agent/model/AgentSessionContextScope.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "agent/model/RecordFields.h"

namespace vorlix {

using namespace record_fields;

namespace {

// Indexed by the value of Mode, so the order must follow the enum: index 2 is Mode::custom.
// Reordering either one alone would swap the meaning of stored modes.
constexpr std::array<std::string_view, 3> scope_modes{"current", "all", "custom"};

// No list and an empty list differ: without one every selected id counts, with an empty one none
// does.
std::size_t countedIds(const std::set<UUID>& selected, const std::optional<std::set<UUID>>& among) {
  if (!among) return selected.size();
  return static_cast<std::size_t>(std::ranges::count_if(selected, [&](const UUID& id) { return among->contains(id); }));
}

}  // namespace

// Built on the first call and shared from then on, so the reference stays valid for callers that
// hold on to it.
const AgentSessionContextScope& AgentSessionContextScope::defaultScope() {
  static const AgentSessionContextScope scope;
  return scope;
}

std::string_view AgentSessionContextScope::rawValue(Mode mode) { return scope_modes[static_cast<std::size_t>(mode)]; }

// Compares exactly, case included: "all" is found, "allProjects" and "Custom" are not.
std::optional<AgentSessionContextScope::Mode> AgentSessionContextScope::modeFromRaw(std::string_view raw) {
  for (std::size_t index = 0; index < scope_modes.size(); ++index) {
    if (scope_modes[index] == raw) return static_cast<Mode>(index);
  }
  return std::nullopt;
}

std::vector<std::optional<UUID>> AgentSessionContextScope::orderedProjectIds(const std::optional<UUID>& active,
                                                                             std::span<const UUID> allIds) const {
  // Holds one element even when there is no active project; that leading nullopt is part of the
  // result.
  std::vector<std::optional<UUID>> ordered{active};
  std::unordered_set<UUID> taken;
  // Seeding the set with the active id keeps it from being listed a second time below. It is not
  // checked against allIds.
  if (active) taken.insert(*active);
  switch (mode) {
    case Mode::currentProject:
      break;
    case Mode::allProjects:
      for (const UUID& id : allIds) {
        // The insert reports false for an id already taken, which also drops repeats within
        // allIds.
        if (taken.insert(id).second) ordered.emplace_back(id);
      }
      break;
    case Mode::custom: {
      const std::unordered_set<UUID> existing(allIds.begin(), allIds.end());
      // A set of ids iterates in the order of their bytes, which is the
      // order of their upper-case text.
      for (const UUID& id : selectedProjectIds) {
        if (existing.contains(id) && taken.insert(id).second) ordered.emplace_back(id);
      }
      break;
    }
  }
  return ordered;
}

std::string AgentSessionContextScope::summaryText(const std::optional<std::string>& activeName,
                                                  const std::optional<std::set<UUID>>& existingIds,
                                                  const std::optional<std::set<UUID>>& attachablePaneIds) const {
  const std::size_t projects = countedIds(selectedProjectIds, existingIds);
  const std::size_t tabs = countedIds(selectedTabIds, attachablePaneIds);
  std::string summary;
  if (mode == Mode::allProjects) {
    summary = "All projects";
  } else {
    summary = activeName.value_or("Current");
    // The active project is not subtracted: with "api" active and both api and web selected the
    // text is "api +2". A count of 0 adds nothing.
    if (mode == Mode::custom && projects > 0) summary += " +" + std::to_string(projects);
  }
  if (tabs > 0) summary += " \u00b7 " + std::to_string(tabs) + (tabs == 1 ? " tab" : " tabs");
  return summary;
}

void to_json(nlohmann::json& json, const AgentSessionContextScope& scope) {
  json = nlohmann::json::object();
  put(json, "mode", std::string(AgentSessionContextScope::rawValue(scope.mode)));
  put(json, "selectedProjectIds", scope.selectedProjectIds);
  put(json, "includePinned", scope.includePinned);
  put(json, "includeProjectContext", scope.includeProjectContext);
  put(json, "includeMemory", scope.includeMemory);
  put(json, "includeAddendum", scope.includeAddendum);
  put(json, "includeNotes", scope.includeNotes);
  put(json, "selectedTabIds", scope.selectedTabIds);
}

void from_json(const nlohmann::json& json, AgentSessionContextScope& scope) {
  requireObject(json);
  const AgentSessionContextScope& fallback = AgentSessionContextScope::defaultScope();
  // Set before the key is looked at, so a missing or null mode resets whatever the target held.
  scope.mode = fallback.mode;
  if (const std::optional<std::string> raw = optional<std::string>(json, "mode")) {
    const auto mode = AgentSessionContextScope::modeFromRaw(*raw);
    // The lookup by at() cannot fail here, because raw has a value only when the key is present.
    if (!mode) throw nlohmann::json::type_error::create(302, "no scope mode is named \"" + *raw + "\"", &json.at("mode"));
    scope.mode = *mode;
  }
  scope.selectedProjectIds = orDefault(json, "selectedProjectIds", fallback.selectedProjectIds);
  scope.includePinned = orDefault(json, "includePinned", fallback.includePinned);
  scope.includeProjectContext = orDefault(json, "includeProjectContext", fallback.includeProjectContext);
  scope.includeMemory = orDefault(json, "includeMemory", fallback.includeMemory);
  scope.includeAddendum = orDefault(json, "includeAddendum", fallback.includeAddendum);
  scope.includeNotes = orDefault(json, "includeNotes", fallback.includeNotes);
  scope.selectedTabIds = orDefault(json, "selectedTabIds", fallback.selectedTabIds);
}

}  // namespace vorlix
