#pragma once

// Each pane's finished commands, in memory only. Every "vorlix.commandFinished"
// the bridge posts becomes one record, unless it says nothing at all, made
// one main-queue turn later and announced as "vorlix.commandRecorded"
// ("record_id", "surface_id", "exit_code") with the pane as sender. A pane's
// records go when the core asks to close it. Main thread.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Subscriptions.h"
#include "base/UUID.h"
#include "terminal/intel/CommandRecord.h"

namespace vorlix {

class CommandProvenanceTracker;
class SurfaceViewModel;

class CommandHistoryStore {
 public:
  static constexpr std::string_view recordedNotice = "vorlix.commandRecorded";
  static constexpr std::size_t recordsPerPane = 120;
  static constexpr std::size_t outputTailCharacters = 4096;
  static constexpr std::size_t errorsPerRecord = 8;

  // None: the shared tracker.
  explicit CommandHistoryStore(CommandProvenanceTracker* marks = nullptr);
  CommandHistoryStore(const CommandHistoryStore&) = delete;
  CommandHistoryStore& operator=(const CommandHistoryStore&) = delete;

  static CommandHistoryStore& shared();

  // Observes the finished-command and close notices of every pane; again
  // does nothing.
  void start();
  const Subscriptions& observers() const { return observers_; }

  // Makes, keeps and announces the record of the command that has just
  // finished in `surface`; 0 ns is no duration.
  void recordFinishedCommand(SurfaceViewModel& surface, std::int64_t exitCode, std::uint64_t durationNs);

  // Negative limits count as 0.
  // The pane's last `limit` records, oldest first.
  std::vector<CommandRecord> records(const UUID& surfaceId, std::int64_t limit) const;
  // Every pane's records, newest first, the first `limit` of them.
  std::vector<CommandRecord> recent(std::int64_t limit) const;
  std::optional<CommandRecord> lastRecord(const UUID& surfaceId) const;
  std::optional<CommandRecord> record(const UUID& id) const;
  // Replaces the record's anomalies; an empty list changes nothing.
  void setAnomalies(std::vector<std::string> anomalies, const UUID& recordId, const UUID& surfaceId);

  // Each pane's records, oldest first.
  const std::map<UUID, std::vector<CommandRecord>>& bySurface() const { return by_surface_; }

 private:
  void handleCommandFinished(const Notification& notice);
  void handleSurfaceClosed(const Notification& notice);

  CommandProvenanceTracker& marks_;
  std::map<UUID, std::vector<CommandRecord>> by_surface_;
  Subscriptions observers_;
  // Held weakly by queued tasks: gone, they do nothing.
  std::shared_ptr<bool> lifeline_ = std::make_shared<bool>(true);
};

}  // namespace vorlix
