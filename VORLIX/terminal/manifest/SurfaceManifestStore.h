#pragma once

// The one place that holds what every pane reports about itself. Agents
// and tools write explicit values, the application derives "activity",
// "branch" and "pwd"; every write is validated whole before anything is
// stored, a pane's values are capped at 65,536 bytes of JSON, and each
// accepted change publishes one new snapshot of the pane's manifest (none
// for a change that changes nothing). Outside changes are recorded in the
// terminal event log. A pane's attention flag is raised, lowered and
// suppressed here too, with the counts over all panes; every 30 seconds the
// store tells a pane's observers when its "status" or "progress" has just
// gone stale. Main thread.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/AgentJSONValue.h"
#include "base/Date.h"
#include "base/MainQueue.h"
#include "base/Published.h"
#include "base/UUID.h"
#include "terminal/TerminalEventLog.h"
#include "terminal/manifest/SurfaceManifest.h"
#include "terminal/manifest/SurfaceManifestError.h"

namespace vorlix {

class SurfaceManifestStore {
 public:
  using Entry = std::pair<std::string, AgentJSONValue>;
  using Values = std::map<std::string, AgentJSONValue, std::less<>>;

  static constexpr std::chrono::seconds decayInterval{30};

  // Panes' times come from the main queue's wall clock; the decay timer
  // runs on that queue while the store lives.
  SurfaceManifestStore();
  ~SurfaceManifestStore();
  SurfaceManifestStore(const SurfaceManifestStore&) = delete;
  SurfaceManifestStore& operator=(const SurfaceManifestStore&) = delete;

  static SurfaceManifestStore& shared();

  // The pane's manifest, made empty when it has none.
  std::shared_ptr<SurfaceManifest> manifest(const UUID& pane);
  std::shared_ptr<SurfaceManifest> existingManifest(const UUID& pane) const;
  std::optional<SurfaceManifestSnapshot> snapshot(const UUID& pane) const;

  // All entries in order, or none: the first refused entry, or a result
  // over the cap, stores nothing. A derived value never replaces an
  // explicit one. With `logEvents`, each changed key but "progress" is
  // recorded.
  std::expected<void, SurfaceManifestError> write(const UUID& pane, const std::vector<Entry>& entries,
                                                  SurfaceManifestSource source, bool logEvents);
  // One key, whatever its source, or every key (from outside, every key but
  // the derived ones); each removed key is recorded with a null value.
  void clear(const UUID& pane, std::optional<std::string_view> key, SurfaceManifestSource source);
  // The pane has closed: its manifest goes without a notice to observers.
  void forget(const UUID& pane);

  // The pane, and as its tab its window's focused pane while it is live.
  TerminalEventRefs eventRefs(const UUID& pane) const;
  // The bytes of the values' compact JSON object; none when it cannot be
  // written (a number that is not finite).
  static std::optional<std::size_t> payloadSize(const Values& values);

  const std::map<UUID, std::shared_ptr<SurfaceManifest>>& manifests() const { return manifests_; }

  // The reason is made one line of at most 256 characters; a blank one is
  // refused with "empty_reason". A pane's first flag posts its notice.
  std::expected<void, SurfaceManifestError> raiseFlag(const UUID& pane, std::string_view reason,
                                                      SurfaceAttentionActor by, std::optional<UUID> caller);
  void clearFlag(const UUID& pane, SurfaceAttentionActor by);
  // Lowered on behalf of the person at the keyboard.
  void dismissFlag(const UUID& pane);
  void setSuppressed(const UUID& pane, bool suppressed, SurfaceAttentionActor by);

  struct FlaggedPane {
    UUID surfaceId;
    SurfaceAttention attention;
  };
  // Every flagged pane, the oldest flag first (one without a time first of
  // all), equal times by the ids' text.
  std::vector<FlaggedPane> snapshots() const;
  void recountAttention();
  // Tells each pane's observers once when a "status" or "progress" value
  // has passed 300 seconds at `now`.
  void decayTick(Date now);

  // Manifests with a flag, manifests suppressed, and a revision raised at
  // every recount.
  Published<std::int64_t> flaggedCount{0};
  Published<std::int64_t> suppressedCount{0};
  Published<std::int64_t> attentionRevision{0};

 private:
  void recordChange(const UUID& pane, const std::string& key, AgentJSONValue value, SurfaceManifestSource source);

  std::map<UUID, std::shared_ptr<SurfaceManifest>> manifests_;
  // Per pane, the write time of each "status" or "progress" value whose
  // going stale was already announced.
  std::map<UUID, std::map<std::string, Date, std::less<>>> announced_expiry_;
  MainQueue& decay_queue_;
  TimerId decay_timer_;
};

}  // namespace vorlix
