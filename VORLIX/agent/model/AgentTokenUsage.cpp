/*
 * Prices token counts at a model's list prices, folds one request at a time into a chat's running
 * totals, and converts both the totals and the last-turn figures to and from JSON. Taking in a
 * request prices it at the serving model and adds that to the kept cost; when no cost is kept yet,
 * the old totals are priced first to give a starting point.
 */
#include "agent/model/AgentTokenUsage.h"

#include "agent/model/RecordFields.h"

namespace vorlix {

using namespace record_fields;

namespace {

constexpr double per_million = 1'000'000.0;

}  // namespace

double AgentTokenUsage::listPriceUSD(const AgentTokenUsage& usage, const AgentModel& model) {
  const double inputPrice = model.inputPricePerMTokens;
  // The count is divided before the price is applied. The test repeats this grouping and compares
  // bit for bit, so regrouping the factors can break it.
  const double inputCost = inputPrice * (static_cast<double>(usage.input) / per_million);
  const double outputCost = model.outputPricePerMTokens * (static_cast<double>(usage.output) / per_million);
  // An override of 0 is a real price and makes cache reads free; only an absent one falls back. At
  // an input price of 3, a million cache reads then cost 0.3.
  const double cacheReadCost =
      model.cacheReadOverride.value_or(0.1 * inputPrice) * (static_cast<double>(usage.cacheRead) / per_million);
  const double cacheWriteCost =
      model.cacheWriteOverride.value_or(1.25 * inputPrice) * (static_cast<double>(usage.cacheWrite) / per_million);
  const double webSearchCost = static_cast<double>(usage.webSearches.value_or(0)) * webSearchPriceUSD;
  // The brackets fix the order of the additions, because floating-point sums can differ in their
  // last bits when regrouped.
  return (((inputCost + outputCost) + cacheReadCost) + cacheWriteCost) + webSearchCost;
}

AgentTokenUsage AgentTokenUsage::addRequest(AgentTokenUsage usage, const LLMUsage& request,
                                            const AgentModel& servingModel, const AgentModel& currentModel,
                                            std::int64_t messageCount, std::int64_t summaryUTF8Length) {
  // Reasoning tokens are not carried over, so they add nothing to the cost; they only reach the
  // snapshot below.
  const AgentTokenUsage requestCounts{.input = request.input,
                                      .output = request.output,
                                      .cacheRead = request.cacheRead,
                                      .cacheWrite = request.cacheCreation};
  // The kept cost never holds web searches, which are priced when read.
  AgentTokenUsage totalsSoFar = usage;
  totalsSoFar.webSearches = std::nullopt;
  // This must run before the totals grow, or the request would be charged twice when no cost was
  // kept. A million input tokens so far at a current price of 10 give 10; a request costing 3 then
  // makes 13.
  const double before = usage.costUSD ? *usage.costUSD : listPriceUSD(totalsSoFar, currentModel);
  usage.costUSD = before + listPriceUSD(requestCounts, servingModel);

  usage.input += request.input;
  usage.output += request.output;
  usage.cacheRead += request.cacheRead;
  usage.cacheWrite += request.cacheCreation;

  // An empty report keeps the earlier snapshot whole, so its message count and summary length
  // still belong to the request that gave its figures.
  if (request != LLMUsage{}) {
    usage.lastTurn = TurnSnapshot{.input = request.input,
                                  .output = request.output,
                                  .cacheRead = request.cacheRead,
                                  .cacheWrite = request.cacheCreation,
                                  .reasoning = request.reasoning,
                                  .modelKey = servingModel.qualifiedKey(),
                                  .messageCount = messageCount,
                                  .summaryLen = summaryUTF8Length};
  }
  return usage;
}

void to_json(nlohmann::json& json, const AgentTokenUsage::TurnSnapshot& snapshot) {
  json = nlohmann::json::object();
  put(json, "input", snapshot.input);
  put(json, "output", snapshot.output);
  put(json, "cacheRead", snapshot.cacheRead);
  put(json, "cacheWrite", snapshot.cacheWrite);
  put(json, "reasoning", snapshot.reasoning);
  put(json, "modelKey", snapshot.modelKey);
  put(json, "messageCount", snapshot.messageCount);
  put(json, "summaryLen", snapshot.summaryLen);
}

void from_json(const nlohmann::json& json, AgentTokenUsage::TurnSnapshot& snapshot) {
  requireObject(json);
  snapshot.input = orDefault<std::int64_t>(json, "input", 0);
  snapshot.output = orDefault<std::int64_t>(json, "output", 0);
  snapshot.cacheRead = orDefault<std::int64_t>(json, "cacheRead", 0);
  snapshot.cacheWrite = orDefault<std::int64_t>(json, "cacheWrite", 0);
  snapshot.reasoning = orDefault<std::int64_t>(json, "reasoning", 0);
  // These three stay absent when missing, so a reader can tell an unknown message count from a
  // count of zero.
  snapshot.modelKey = optional<std::string>(json, "modelKey");
  snapshot.messageCount = optional<std::int64_t>(json, "messageCount");
  snapshot.summaryLen = optional<std::int64_t>(json, "summaryLen");
}

void to_json(nlohmann::json& json, const AgentTokenUsage& usage) {
  json = nlohmann::json::object();
  put(json, "input", usage.input);
  put(json, "output", usage.output);
  put(json, "cacheRead", usage.cacheRead);
  put(json, "cacheWrite", usage.cacheWrite);
  put(json, "lastTurn", usage.lastTurn);
  put(json, "reportedCostUSD", usage.reportedCostUSD);
  put(json, "billedToSubscription", usage.billedToSubscription);
  put(json, "webSearches", usage.webSearches);
  put(json, "costUSD", usage.costUSD);
}

void from_json(const nlohmann::json& json, AgentTokenUsage& usage) {
  requireObject(json);
  usage.input = orDefault<std::int64_t>(json, "input", 0);
  usage.output = orDefault<std::int64_t>(json, "output", 0);
  usage.cacheRead = orDefault<std::int64_t>(json, "cacheRead", 0);
  usage.cacheWrite = orDefault<std::int64_t>(json, "cacheWrite", 0);
  // A snapshot that is present goes through its own from_json, so one wrong type inside it fails
  // the whole record.
  usage.lastTurn = orDefault(json, "lastTurn", AgentTokenUsage::TurnSnapshot::empty());
  usage.reportedCostUSD = optional<double>(json, "reportedCostUSD");
  usage.billedToSubscription = optional<bool>(json, "billedToSubscription");
  usage.webSearches = optional<std::int64_t>(json, "webSearches");
  usage.costUSD = optional<double>(json, "costUSD");
}

}  // namespace vorlix
