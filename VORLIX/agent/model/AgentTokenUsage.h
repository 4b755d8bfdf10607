#pragma once

// A chat's token totals, the figures of its last model request, its
// provider-side web searches and its accumulated cost at list prices. Every
// key may be missing or null (0, the empty snapshot, absent); a present key
// of the wrong type fails. The four counts and the snapshot are always
// written, the optionals only when present.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "agent/model/AgentModel.h"
#include "agent/providers/LLMUsage.h"

namespace vorlix {

struct AgentTokenUsage {
  // The figures of one request, with what tells a reader whether they still
  // describe the chat: the serving model's qualified key, the chat's message
  // count and the UTF-8 length of its summary at the time.
  struct TurnSnapshot {
    std::int64_t input = 0;
    std::int64_t output = 0;
    std::int64_t cacheRead = 0;
    std::int64_t cacheWrite = 0;
    std::int64_t reasoning = 0;
    std::optional<std::string> modelKey = std::nullopt;
    std::optional<std::int64_t> messageCount = std::nullopt;
    std::optional<std::int64_t> summaryLen = std::nullopt;

    friend bool operator==(const TurnSnapshot&, const TurnSnapshot&) = default;

    static TurnSnapshot empty() { return {}; }
  };

  std::int64_t input = 0;
  std::int64_t output = 0;
  std::int64_t cacheRead = 0;
  std::int64_t cacheWrite = 0;
  TurnSnapshot lastTurn = {};
  // What an outside command-line back end itself reported; counts toward no cap.
  std::optional<double> reportedCostUSD = std::nullopt;
  // Such a back end ran on the user's subscription plan.
  std::optional<bool> billedToSubscription = std::nullopt;
  std::optional<std::int64_t> webSearches = std::nullopt;
  // Each request priced at the model that served it, without web searches.
  std::optional<double> costUSD = std::nullopt;

  friend bool operator==(const AgentTokenUsage&, const AgentTokenUsage&) = default;

  // Ten dollars per thousand provider-side searches.
  static constexpr double webSearchPriceUSD = 0.01;

  // The price of the counts at the model's list prices: input, output,
  // cache reads (at the override, else a tenth of the input price), cache
  // writes (at the override, else 1.25 times it), then $0.01 a web search,
  // added in that order.
  static double listPriceUSD(const AgentTokenUsage& usage, const AgentModel& model);

  // `usage` with one request taken in: its cost at `servingModel` added
  // to the cost so far (the totals priced at `currentModel` when none was
  // kept yet), its counts to the totals, and its figures as the last turn
  // unless all five are zero. The turn loop's one rule for it.
  static AgentTokenUsage addRequest(AgentTokenUsage usage, const LLMUsage& request, const AgentModel& servingModel,
                                    const AgentModel& currentModel, std::int64_t messageCount,
                                    std::int64_t summaryUTF8Length);
};

void to_json(nlohmann::json& json, const AgentTokenUsage::TurnSnapshot& snapshot);
void from_json(const nlohmann::json& json, AgentTokenUsage::TurnSnapshot& snapshot);
void to_json(nlohmann::json& json, const AgentTokenUsage& usage);
void from_json(const nlohmann::json& json, AgentTokenUsage& usage);

}  // namespace vorlix
