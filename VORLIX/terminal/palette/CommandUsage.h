#pragma once

// How often and how lately each palette command ran, and the small boost
// the ranking gives a matching option for it. Values only: the tracker
// keeps and stores them.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/Date.h"

namespace vorlix {

struct CommandUsageStat {
  std::int64_t count = 0;
  // Seconds since 2001-01-01T00:00:00Z.
  double lastUsed = 0;

  friend bool operator==(const CommandUsageStat&, const CommandUsageStat&) = default;
};

// "count" must be an integer and "lastUsed" a number.
void to_json(nlohmann::json& json, const CommandUsageStat& stat);
void from_json(const nlohmann::json& json, CommandUsageStat& stat);

// By command identifier (an option's commandID).
using CommandUsageStats = std::map<std::string, CommandUsageStat>;

// The recency half of the boost halves every seven days.
inline constexpr double commandUsageHalfLifeSeconds = 604800;

// From 0 to 0.15: frequency saturates at eight runs, recency halves every
// half-life; a last use in the future counts as just now. 0 for no
// identifier or one never run.
double commandUsageBoost(const CommandUsageStats& stats, const std::optional<std::string>& commandID, Date now);

// Up to `limit` identifiers, the most recently run first.
std::vector<std::string> mostRecentCommandIDs(const CommandUsageStats& stats, std::size_t limit);

}  // namespace vorlix
