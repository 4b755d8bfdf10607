#pragma once

// The context meter's estimate of a chat's next request, recomputed only
// when the chat's budget signature (counts and lengths of everything the
// estimate depends on) changes. The manager computes the signature and the
// assembly; the store keeps the newest estimate and the newest signature
// asked for, which guards against a refresh that finishes out of order.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "agent/context/AgentContextAssembler.h"
#include "agent/model/AgentMessage.h"
#include "agent/model/AgentMode.h"
#include "agent/model/AgentModel.h"
#include "agent/model/AgentSessionContextScope.h"
#include "agent/store/ProjectAgentSettings.h"
#include "base/Published.h"
#include "base/Task.h"
#include "base/UUID.h"

namespace vorlix {

struct BudgetSignature {
  std::optional<UUID> sessionId;
  std::int64_t messageCount = 0;
  std::optional<UUID> lastMessageId;
  std::int64_t lastTextLen = 0;
  std::int64_t lastToolCount = 0;
  std::int64_t lastToolResultLen = 0;
  std::int64_t summaryLen = 0;
  std::int64_t input = 0;
  std::int64_t output = 0;
  std::int64_t cacheRead = 0;
  std::int64_t cacheWrite = 0;
  std::int64_t contextWindow = 0;
  std::string modelId;
  AgentSessionContextScope scope;
  std::optional<std::string> personaId;
  std::int64_t pinsCount = 0;
  std::int64_t scratchpadLen = 0;
  std::int64_t memoryCount = 0;
  AgentMode settingsMode = AgentMode::full;
  std::set<std::string> settingsAllowedTools;
  bool includeProjectContext = true;

  friend bool operator==(const BudgetSignature&, const BudgetSignature&) = default;
};

// One per agent manager.
class AgentContextEstimateStore {
 public:
  struct Estimate {
    std::optional<UUID> sessionId;
    BudgetSignature signature;
    // A bucket no block went to is absent.
    std::map<AgentContextAssembler::BudgetBucket, std::int64_t> byBucket;
    friend bool operator==(const Estimate&, const Estimate&) = default;
  };

  Published<std::optional<Estimate>> value;
  // The signature of the newest refresh started.
  std::optional<BudgetSignature> latestRequested;
};

// What the meter needs of the agent manager; the manager implements it.
class AgentContextEstimateSource {
 public:
  virtual ~AgentContextEstimateSource() = default;

  // The current chat's assembled context (possibly the manager's cached one).
  virtual Task<AgentContextAssembler::AssemblyResult> assembleContext() = 0;
  virtual BudgetSignature contextBudgetSignature() const = 0;
  virtual std::optional<UUID> currentChatId() const = 0;
  virtual AgentModel effectiveModel() const = 0;
  // None without a chat.
  virtual std::vector<AgentMessage> messages() const = 0;
  virtual std::optional<std::string> summary() const = 0;
  // The active project's effective settings.
  virtual ProjectAgentSettings projectSettings() const = 0;
  virtual AgentContextEstimateStore& contextEstimates() = 0;
};

// Publishes at most one estimate for `signature`: nothing when the
// published one is for it already, and nothing when, after the assembly,
// the task was cancelled, a newer refresh started or the chat changed.
Task<void> refreshEstimate(AgentContextEstimateSource& source, BudgetSignature signature);

}  // namespace vorlix
