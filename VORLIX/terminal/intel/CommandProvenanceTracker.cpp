/*
 * Keeps a short queue of marks per pane: marking appends at the back and consuming takes from the
 * front, after clearing out stale ones.
 */
#include "terminal/intel/CommandProvenanceTracker.h"

#include <utility>

#include "base/MainQueue.h"

namespace vorlix {

CommandProvenanceTracker& CommandProvenanceTracker::shared() {
  static CommandProvenanceTracker tracker;
  return tracker;
}

void CommandProvenanceTracker::markPending(const UUID& surfaceId, std::optional<std::string> command,
                                           CommandProvenance source) {
  std::vector<Tag>& marks = pending_[surfaceId];
  marks.push_back({source, std::move(command), MainQueue::shared().wallNow()});
  // With 33 marks, end minus 32 is the second one, so just the oldest goes.
  if (marks.size() > capacity) marks.erase(marks.begin(), marks.end() - capacity);
}

std::optional<CommandProvenanceTracker::Tag> CommandProvenanceTracker::consume(const UUID& surfaceId) {
  const auto found = pending_.find(surfaceId);
  if (found == pending_.end()) return std::nullopt;
  std::vector<Tag>& marks = found->second;
  const std::chrono::system_clock::time_point now = MainQueue::shared().wallNow();
  // Clearing comes first, so the front mark is fresh.
  std::erase_if(marks, [&](const Tag& mark) { return now - mark.at > staleAfter; });
  std::optional<Tag> oldest;
  if (!marks.empty()) {
    oldest = std::move(marks.front());
    marks.erase(marks.begin());
  }
  // Drops the emptied entry; `marks` refers into it and must not be used afterwards.
  if (marks.empty()) pending_.erase(found);
  return oldest;
}

}  // namespace vorlix
