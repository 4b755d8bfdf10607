/*
 * Builds one settings value by naming its fields one after another, for tests that need to notice
 * a field being lost or mixed up on its way through other code.
 */
#include "agent/testing/SettingsValues.h"

namespace vorlix::testing {

ProjectAgentSettings everyFieldSet() {
  // Two distinct models are shared among the model fields, so a fallback chain of mini then sonnet
  // also shows whether its order was kept.
  const AgentModel sonnet = AgentModel::fromStorageKey("claude-sonnet-4-6");
  const AgentModel mini = AgentModel::fromStorageKey("gpt-4o-mini");
  // Starts from a default scope and changes the mode alone.
  AgentSessionContextScope scope;
  scope.mode = AgentSessionContextScope::Mode::allProjects;
  // Designated initializers must follow the order in which the struct declares its fields. A field
  // left out here silently takes its default, so a field added to the settings needs a line here
  // too, with a value unlike that default; this is why some switches are set to false.
  return {
      .projectId = UUID::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"),
      .providerAccounts = ProviderAccountSelection{{{"anthropic", 2}}},
      .payWith = std::map<std::string, AgentCredentialChoice>{{"provider:openai", AgentCredentialChoice::vorlixCredits}},
      .systemPromptAddendum = "Answer briefly.",
      .allowedTools = {"read_file", "grep"},
      .approvalRules = {{.id = *UUID::fromString("0B5E0C6A-7B0B-4E43-9E0E-2B8C7F7A1D01"),
                         .tool = "write_file",
                         .pathPrefix = "/work/",
                         .originHost = "example.org",
                         .allow = true}},
      .costCapUSD = 2.5,
      .dailySpendCapUSD = 10,
      .mode = AgentMode::observe,
      .autoApprove = true,
      .autoSummarizeAtFraction = 0.5,
      .includeProjectContext = false,
      .includeGitLogInContext = false,
      .gitLogCount = 7,
      .vectorIndexEnabled = true,
      .foldToolCalls = true,
      .defaultModel = sonnet,
      .toolModelOverride = mini,
      .autoRouteSmallModel = mini,
      .fallbackProvider = AgentProviderID::ollama,
      .fallbackModel = sonnet,
      .fallbackChainModels = std::vector{mini, sonnet},
      .thinkingBudgetTokens = 4096,
      .reasoningEffort = ReasoningEffort::high,
      .modelAliases = std::map<std::string, std::string>{{"fast", "gpt-4o-mini"}},
      .harnessWorkingDirectory = "/work/app",
      .harnessPermission = AgentHarnessPermission::acceptEdits,
      .harnessPrefersSubscription = false,
      .ollamaEndpoint = "http://127.0.0.1:11434",
      .ollamaModelName = "llama3:8b",
      .ollamaContextWindow = 8192,
      .contextWindowOverrides = std::map<std::string, std::int64_t>{{"gpt-4o", 64000}},
      .autoExplainBrokenBuild = true,
      .defaultContextScope = scope,
      .maxIterationsPerTurn = 12,
      .escalationModel = sonnet,
      .escalationFileThreshold = 3,
      .selfCritiqueMultiFileEdits = true,
      .anytimeAnswersEnabled = false,
  };
}

}  // namespace vorlix::testing
