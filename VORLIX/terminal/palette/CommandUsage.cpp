/*
 * Turns a command's run count and last-use time into a small ranking boost, lists commands by
 * recency, and converts one stat to and from JSON. The functions keep no state: the caller passes
 * in the map and the current time.
 */
#include "terminal/palette/CommandUsage.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

namespace vorlix {

namespace {

constexpr double maximumBoost = 0.15;
constexpr double frequencyWeight = 0.35;
constexpr double recencyWeight = 0.65;
// ln(n + 1) ÷ ln 9 reaches 1 at eight runs.
constexpr double saturatingRuns = 8;

}  // namespace

void to_json(nlohmann::json& json, const CommandUsageStat& stat) {
  json = {{"count", stat.count}, {"lastUsed", stat.lastUsed}};
}

void from_json(const nlohmann::json& json, CommandUsageStat& stat) {
  const nlohmann::json& count = json.at("count");
  const nlohmann::json& lastUsed = json.at("lastUsed");
  // Checked by hand because get() would quietly turn 1.5 into 1.
  if (!count.is_number_integer()) throw std::invalid_argument("count is not an integer: " + count.dump());
  if (!lastUsed.is_number()) throw std::invalid_argument("lastUsed is not a number: " + lastUsed.dump());
  stat.count = count.get<std::int64_t>();
  stat.lastUsed = lastUsed.get<double>();
}

double commandUsageBoost(const CommandUsageStats& stats, const std::optional<std::string>& commandID, Date now) {
  if (!commandID) return 0;
  const auto found = stats.find(*commandID);
  if (found == stats.end()) return 0;
  const double runs = static_cast<double>(found->second.count);
  // Clamping at zero keeps recency at most 1, and so the boost at most 0.15.
  const double age = std::max(0.0, now.secondsSinceReferenceDate() - found->second.lastUsed);
  // One run gives ln 2 / ln 9, about 0.315; a hundred would give about 2.1 and are cut to 1.
  const double frequency = std::min(std::log(runs + 1) / std::log(saturatingRuns + 1), 1.0);
  const double recency = std::exp2(-age / commandUsageHalfLifeSeconds);
  // One run seven days ago: 0.15 * (0.35 * 0.315 + 0.65 * 0.5) is about 0.0653.
  return maximumBoost * (frequencyWeight * frequency + recencyWeight * recency);
}

std::vector<std::string> mostRecentCommandIDs(const CommandUsageStats& stats, std::size_t limit) {
  std::vector<std::pair<std::string, double>> used;
  used.reserve(stats.size());
  for (const auto& [commandID, stat] : stats) used.emplace_back(commandID, stat.lastUsed);
  // The map yields identifiers in key order and the sort is stable, so equal times stay in that
  // order.
  std::ranges::stable_sort(used, std::ranges::greater{}, &std::pair<std::string, double>::second);
  std::vector<std::string> identifiers;
  for (auto& entry : used) {
    if (identifiers.size() == limit) break;
    identifiers.push_back(std::move(entry.first));
  }
  return identifiers;
}

}  // namespace vorlix
