#pragma once

// The one record of palette runs: how often and when each command ran,
// kept as a JSON object under one user-defaults key and rewritten after
// every run. Entries are never dropped. Main thread.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Defaults.h"
#include "base/Environment.h"
#include "base/Published.h"
#include "terminal/palette/CommandUsage.h"

namespace vorlix {

class CommandUsageTracker {
 public:
  using Stat = CommandUsageStat;
  using Clock = std::function<Date()>;

  static constexpr const char* defaultsKey = "vorlix.commandPalette.usage";
  static constexpr const char* backupLabel = "command-usage";
  static constexpr double halfLifeSeconds = commandUsageHalfLifeSeconds;

  // Made and loaded on first use, over the standard defaults.
  static CommandUsageTracker& shared();

  // Loads what `defaults` holds; bytes that do not decode are backed up
  // under the data folder of `environment` and the tracker starts empty,
  // leaving them stored until the next run is recorded.
  explicit CommandUsageTracker(Defaults& defaults, const Environment& environment = Environment::process(),
                               Clock clock = Date::now);
  CommandUsageTracker(const CommandUsageTracker&) = delete;
  CommandUsageTracker& operator=(const CommandUsageTracker&) = delete;

  // Written only by the tracker.
  Published<CommandUsageStats> stats;

  // One more run now, saved at once; nothing for no or an empty identifier.
  void record(const std::optional<std::string>& commandID);
  std::vector<std::string> mostRecentCommandIDs(std::size_t limit) const;
  double usageBoost(const std::optional<std::string>& commandID, Date now) const;

 private:
  void save() const;

  Defaults* defaults_;
  Clock clock_;
};

}  // namespace vorlix
