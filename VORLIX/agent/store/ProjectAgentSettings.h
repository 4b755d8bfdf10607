#pragma once

// The agent settings, once global and once per project, as the session
// store keeps them; what each field means belongs to the subsystems that
// read it. Coded with the field names as keys: the plain fields always, an
// optional one only when present. Decoding requires every plain field (a
// missing, null or mistyped one fails the whole value) and reads absent
// optional ones as absent. Equal when all fields are; models compare by id
// and provider.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "agent/model/AgentMode.h"
#include "agent/model/AgentModel.h"
#include "agent/model/AgentSessionContextScope.h"
#include "agent/providers/AgentCredentialChoice.h"
#include "agent/providers/AgentProviderID.h"
#include "agent/store/AgentApprovalRule.h"
#include "agent/store/AgentHarnessPermission.h"
#include "agent/store/ProviderAccountSelection.h"
#include "agent/store/ReasoningEffort.h"
#include "base/UUID.h"

namespace vorlix {

struct ProjectAgentSettings {
  // Absent for the global settings.
  std::optional<UUID> projectId;
  std::optional<ProviderAccountSelection> providerAccounts;
  // How a model is paid for, under the model's qualified key or
  // "provider:" and the provider's raw value.
  std::optional<std::map<std::string, AgentCredentialChoice>> payWith;
  std::string systemPromptAddendum;
  std::set<std::string> allowedTools;
  // In saved order; new rules go at the end.
  std::vector<AgentApprovalRule> approvalRules;
  double costCapUSD = 5.0;
  double dailySpendCapUSD = 25.0;
  AgentMode mode = AgentMode::full;
  std::optional<bool> autoApprove;
  double autoSummarizeAtFraction = 0.75;
  bool includeProjectContext = true;
  bool includeGitLogInContext = true;
  std::int64_t gitLogCount = 20;
  bool vectorIndexEnabled = false;
  bool foldToolCalls = false;
  std::optional<AgentModel> defaultModel;
  std::optional<AgentModel> toolModelOverride;
  std::optional<AgentModel> autoRouteSmallModel;
  std::optional<AgentProviderID> fallbackProvider;
  std::optional<AgentModel> fallbackModel;
  std::optional<std::vector<AgentModel>> fallbackChainModels;
  std::int64_t thinkingBudgetTokens = 0;
  std::optional<ReasoningEffort> reasoningEffort;
  std::optional<std::map<std::string, std::string>> modelAliases;
  std::optional<std::string> harnessWorkingDirectory;
  std::optional<AgentHarnessPermission> harnessPermission;
  std::optional<bool> harnessPrefersSubscription;
  std::string ollamaEndpoint;
  std::string ollamaModelName = "qwen3-coder:30b";
  std::optional<std::int64_t> ollamaContextWindow;
  std::optional<std::map<std::string, std::int64_t>> contextWindowOverrides;
  bool autoExplainBrokenBuild = false;
  std::optional<AgentSessionContextScope> defaultContextScope;
  std::optional<std::int64_t> maxIterationsPerTurn;
  std::optional<AgentModel> escalationModel;
  std::optional<std::int64_t> escalationFileThreshold;
  std::optional<bool> selfCritiqueMultiFileEdits;
  std::optional<bool> anytimeAnswersEnabled;

  friend bool operator==(const ProjectAgentSettings&, const ProjectAgentSettings&) = default;
};

void to_json(nlohmann::json& json, const ProjectAgentSettings& settings);
void from_json(const nlohmann::json& json, ProjectAgentSettings& settings);

}  // namespace vorlix
