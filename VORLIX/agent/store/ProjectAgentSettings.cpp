/*
 * Codes the settings as one JSON object, driven by a compile-time table that pairs each member
 * pointer with its key. Writing and reading both fold over that table, so a field added to the
 * struct is neither saved nor loaded until it has a row here. Whether a key may be missing follows
 * from the member's type alone.
 */
#include "agent/store/ProjectAgentSettings.h"

#include <tuple>
#include <type_traits>

#include "agent/model/RecordFields.h"

namespace vorlix {

using namespace record_fields;

namespace {

using Settings = ProjectAgentSettings;

// The member pointer is part of the type, so each row has a type of its own. That lets `read`
// choose its rule at compile time, and it is why the table is a tuple and not an array.
template <auto Member>
struct Key {
  static constexpr auto member = Member;
  const char* name;
};

// Tells the two reading rules apart: `std::optional<bool>` gives true through the specialization,
// `bool` gives false.
template <class T>
constexpr bool is_optional = false;
template <class T>
constexpr bool is_optional<std::optional<T>> = true;

// Every field in declaration order, each under its own name.
constexpr std::tuple keys{
    Key<&Settings::projectId>{"projectId"},
    Key<&Settings::providerAccounts>{"providerAccounts"},
    Key<&Settings::payWith>{"payWith"},
    Key<&Settings::systemPromptAddendum>{"systemPromptAddendum"},
    Key<&Settings::allowedTools>{"allowedTools"},
    Key<&Settings::approvalRules>{"approvalRules"},
    Key<&Settings::costCapUSD>{"costCapUSD"},
    Key<&Settings::dailySpendCapUSD>{"dailySpendCapUSD"},
    Key<&Settings::mode>{"mode"},
    Key<&Settings::autoApprove>{"autoApprove"},
    Key<&Settings::autoSummarizeAtFraction>{"autoSummarizeAtFraction"},
    Key<&Settings::includeProjectContext>{"includeProjectContext"},
    Key<&Settings::includeGitLogInContext>{"includeGitLogInContext"},
    Key<&Settings::gitLogCount>{"gitLogCount"},
    Key<&Settings::vectorIndexEnabled>{"vectorIndexEnabled"},
    Key<&Settings::foldToolCalls>{"foldToolCalls"},
    Key<&Settings::defaultModel>{"defaultModel"},
    Key<&Settings::toolModelOverride>{"toolModelOverride"},
    Key<&Settings::autoRouteSmallModel>{"autoRouteSmallModel"},
    Key<&Settings::fallbackProvider>{"fallbackProvider"},
    Key<&Settings::fallbackModel>{"fallbackModel"},
    Key<&Settings::fallbackChainModels>{"fallbackChainModels"},
    Key<&Settings::thinkingBudgetTokens>{"thinkingBudgetTokens"},
    Key<&Settings::reasoningEffort>{"reasoningEffort"},
    Key<&Settings::modelAliases>{"modelAliases"},
    Key<&Settings::harnessWorkingDirectory>{"harnessWorkingDirectory"},
    Key<&Settings::harnessPermission>{"harnessPermission"},
    Key<&Settings::harnessPrefersSubscription>{"harnessPrefersSubscription"},
    Key<&Settings::ollamaEndpoint>{"ollamaEndpoint"},
    Key<&Settings::ollamaModelName>{"ollamaModelName"},
    Key<&Settings::ollamaContextWindow>{"ollamaContextWindow"},
    Key<&Settings::contextWindowOverrides>{"contextWindowOverrides"},
    Key<&Settings::autoExplainBrokenBuild>{"autoExplainBrokenBuild"},
    Key<&Settings::defaultContextScope>{"defaultContextScope"},
    Key<&Settings::maxIterationsPerTurn>{"maxIterationsPerTurn"},
    Key<&Settings::escalationModel>{"escalationModel"},
    Key<&Settings::escalationFileThreshold>{"escalationFileThreshold"},
    Key<&Settings::selfCritiqueMultiFileEdits>{"selfCritiqueMultiFileEdits"},
    Key<&Settings::anytimeAnswersEnabled>{"anytimeAnswersEnabled"},
};

template <auto Member>
void read(const nlohmann::json& json, Settings& settings, Key<Member> key) {
  using Field = std::remove_cvref_t<decltype(settings.*Member)>;
  // This has to be `if constexpr`: `Field::value_type` does not exist for a `bool` or a `double`,
  // and only a discarded branch escapes being instantiated.
  if constexpr (is_optional<Field>) {
    // `optional` is the function from `record_fields`, not the standard type, and is asked for the
    // inner type. It forgives a missing or null key, but a present value that does not decode
    // still throws.
    settings.*Member = optional<typename Field::value_type>(json, key.name);
  } else {
    settings.*Member = required<Field>(json, key.name);
  }
}

}  // namespace

void to_json(nlohmann::json& json, const ProjectAgentSettings& settings) {
  json = nlohmann::json::object();
  // One `put` serves both kinds of field; an absent optional adds no key, so default settings
  // write 16 of the 39 keys.
  std::apply([&](auto... key) { (put(json, key.name, settings.*decltype(key)::member), ...); }, keys);
}

void from_json(const nlohmann::json& json, ProjectAgentSettings& settings) {
  requireObject(json);
  // The fold reads in table order and the first failure throws out of it with earlier fields
  // already assigned, so `settings` is meaningful only after a normal return.
  std::apply([&](auto... key) { (read(json, settings, key), ...); }, keys);
}

}  // namespace vorlix
