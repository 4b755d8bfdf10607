/*
 * Loads the usage map when constructed, then updates and rewrites it on each recorded run. The
 * published map is the only copy the queries read; they pass it to the free functions that do the
 * ranking.
 */
#include "terminal/palette/CommandUsageTracker.h"

#include <string_view>
#include <utility>

#include "base/CodableUserDefaultsStore.h"
#include "base/SharedJSONCoders.h"
#include "platform/CorruptedBlobBackup.h"

namespace vorlix {

namespace {

CodableUserDefaultsStore<CommandUsageStats> usageDefaults(Defaults& defaults) {
  return {CommandUsageTracker::defaultsKey, defaults, sharedStoreEncoder, sharedStoreDecoder};
}

}  // namespace

CommandUsageTracker& CommandUsageTracker::shared() {
  static CommandUsageTracker tracker(Defaults::standard());
  return tracker;
}

CommandUsageTracker::CommandUsageTracker(Defaults& defaults, const Environment& environment, Clock clock)
    : defaults_(&defaults), clock_(std::move(clock)) {
  // No value comes back both when nothing is stored and when decoding fails; the raw bytes looked
  // up below tell the two apart.
  if (auto stored = usageDefaults(defaults).load()) {
    stats.set(std::move(*stored));
    return;
  }
  // The reader has logged the failure; keep the bytes before the next save replaces them.
  if (const auto bytes = defaults.dataValue(defaultsKey)) {
    backupCorruptedBlob(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), backupLabel,
                        environment);
  }
}

void CommandUsageTracker::record(const std::optional<std::string>& commandID) {
  if (!commandID || commandID->empty()) return;
  const double now = clock_().secondsSinceReferenceDate();
  // Works on a copy so that observers see one finished map per run.
  CommandUsageStats updated = stats.get();
  // A first run inserts a zeroed entry here, so its count becomes 1.
  Stat& stat = updated[*commandID];
  stat = Stat{.count = stat.count + 1, .lastUsed = now};
  // Must come before save(), which writes whatever the published map holds.
  stats.set(std::move(updated));
  save();
}

std::vector<std::string> CommandUsageTracker::mostRecentCommandIDs(std::size_t limit) const {
  return vorlix::mostRecentCommandIDs(stats.get(), limit);
}

double CommandUsageTracker::usageBoost(const std::optional<std::string>& commandID, Date now) const {
  return commandUsageBoost(stats.get(), commandID, now);
}

void CommandUsageTracker::save() const { usageDefaults(*defaults_).save(stats.get()); }

}  // namespace vorlix
