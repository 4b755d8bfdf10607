/*
 * Provides the process-wide snapshot store, which skips each capture with a reason and logs that
 * once.
 */
#include "agent/snapshots/AgentSnapshotStore.h"

#include <atomic>

#include "base/Logger.h"

namespace vorlix {
namespace {

class UnavailableSnapshotStore final : public AgentSnapshotStore {
 public:
  CaptureOutcome capture(const std::string&, const std::string&, const std::optional<std::string>&) override {
    // exchange returns the earlier value, so one call alone logs even when several threads capture
    // at once.
    if (!announced_.exchange(true)) Logger{"AgentSnapshotStore"}.notice("undo snapshots are not available yet");
    return Skipped{"undo snapshots are not available yet"};
  }
  void discard(const UUID&) override {}

 private:
  std::atomic<bool> announced_ = false;
};

}  // namespace

AgentSnapshotStore& AgentSnapshotStore::shared() {
  static UnavailableSnapshotStore store;
  return store;
}

}  // namespace vorlix
