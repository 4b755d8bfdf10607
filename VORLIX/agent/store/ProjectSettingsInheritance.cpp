/*
 * Describes the inheritable settings as a compile-time table of function pointers, so that code
 * can compare, copy or clear a field without knowing its type. `changedFields` and `clearUnowned`
 * walk that table, and `fields()` hands the same rows to callers. A field without a row is passed
 * over by all of them: a change to `approvalRules`, for one, is not reported.
 */
#include "agent/store/ProjectSettingsInheritance.h"

#include <array>
#include <optional>
#include <type_traits>

namespace vorlix::ProjectSettingsInheritance {

namespace {

using Settings = ProjectAgentSettings;

template <class T>
constexpr bool is_optional = false;
template <class T>
constexpr bool is_optional<std::optional<T>> = true;

// Models compare by id and provider, sets as sets and absent equals only
// absent: the fields' own equalities.
template <auto Member>
bool differs(const Settings& a, const Settings& b) {
  return a.*Member != b.*Member;
}

template <auto Member>
void copy(Settings& destination, const Settings& source) {
  destination.*Member = source.*Member;
}

// Compiles only for optional members, because a plain one cannot be assigned `std::nullopt`; `row`
// therefore names it in its optional branch alone.
template <auto Member>
void clear(Settings& settings) {
  settings.*Member = std::nullopt;
}

// Instantiates the functions for one member. Their signatures do not mention the member's type,
// which is what lets rows for a `bool` and a map sit in one array. The name is only viewed, so it
// must outlive the table, as a string literal does.
template <auto Member>
constexpr Field row(std::string_view name) {
  using Value = std::remove_cvref_t<decltype(std::declval<Settings>().*Member)>;
  if constexpr (is_optional<Value>) {
    return {name, &differs<Member>, &copy<Member>, &clear<Member>};
  } else {
    // The null marks a field that has no absent state, and whoever calls `clear` must test for it.
    return {name, &differs<Member>, &copy<Member>, nullptr};
  }
}

// Each name must match the key that the settings' JSON coding uses for the same member, and
// nothing here checks the two against each other. The array takes its size from the rows.
constexpr std::array table{
    row<&Settings::systemPromptAddendum>("systemPromptAddendum"),
    row<&Settings::allowedTools>("allowedTools"),
    row<&Settings::costCapUSD>("costCapUSD"),
    row<&Settings::dailySpendCapUSD>("dailySpendCapUSD"),
    row<&Settings::mode>("mode"),
    row<&Settings::autoSummarizeAtFraction>("autoSummarizeAtFraction"),
    row<&Settings::includeProjectContext>("includeProjectContext"),
    row<&Settings::includeGitLogInContext>("includeGitLogInContext"),
    row<&Settings::gitLogCount>("gitLogCount"),
    row<&Settings::vectorIndexEnabled>("vectorIndexEnabled"),
    row<&Settings::foldToolCalls>("foldToolCalls"),
    row<&Settings::defaultModel>("defaultModel"),
    row<&Settings::toolModelOverride>("toolModelOverride"),
    row<&Settings::autoRouteSmallModel>("autoRouteSmallModel"),
    row<&Settings::fallbackProvider>("fallbackProvider"),
    row<&Settings::fallbackModel>("fallbackModel"),
    row<&Settings::fallbackChainModels>("fallbackChainModels"),
    row<&Settings::thinkingBudgetTokens>("thinkingBudgetTokens"),
    row<&Settings::reasoningEffort>("reasoningEffort"),
    row<&Settings::modelAliases>("modelAliases"),
    row<&Settings::harnessWorkingDirectory>("harnessWorkingDirectory"),
    row<&Settings::harnessPermission>("harnessPermission"),
    row<&Settings::harnessPrefersSubscription>("harnessPrefersSubscription"),
    row<&Settings::ollamaEndpoint>("ollamaEndpoint"),
    row<&Settings::ollamaModelName>("ollamaModelName"),
    row<&Settings::ollamaContextWindow>("ollamaContextWindow"),
    row<&Settings::contextWindowOverrides>("contextWindowOverrides"),
    row<&Settings::autoExplainBrokenBuild>("autoExplainBrokenBuild"),
    row<&Settings::defaultContextScope>("defaultContextScope"),
    row<&Settings::maxIterationsPerTurn>("maxIterationsPerTurn"),
    row<&Settings::escalationModel>("escalationModel"),
    row<&Settings::escalationFileThreshold>("escalationFileThreshold"),
    row<&Settings::selfCritiqueMultiFileEdits>("selfCritiqueMultiFileEdits"),
    row<&Settings::anytimeAnswersEnabled>("anytimeAnswersEnabled"),
    row<&Settings::providerAccounts>("providerAccounts"),
    row<&Settings::payWith>("payWith"),
};

}  // namespace

// Views the static table, so the span stays valid for the life of the program.
std::span<const Field> fields() { return table; }

// The order of the arguments does not affect the result. If `costCapUSD` goes from 5 to 10 and
// `autoApprove` changes too, only "costCapUSD" is returned, since `autoApprove` has no row.
FieldNames changedFields(const ProjectAgentSettings& before, const ProjectAgentSettings& after) {
  FieldNames names;
  for (const Field& field : table) {
    if (field.differs(before, after)) names.emplace(field.name);
  }
  return names;
}

// Works on its by-value parameter, so the caller's settings stay as they were. With only
// "costCapUSD" owned, a stored `defaultModel` becomes absent, while a stored `gitLogCount` of 50
// stays 50 although it is not owned, because a plain field cannot be absent.
ProjectAgentSettings clearUnowned(ProjectAgentSettings settings, const FieldNames& owned) {
  for (const Field& field : table) {
    if (field.clear && !owned.contains(field.name)) field.clear(settings);
  }
  return settings;
}

}  // namespace vorlix::ProjectSettingsInheritance
