#pragma once

// The open marks of who is about to type into each pane. A feature marks
// the pane just before it types a command; the next finished command of
// the pane takes the oldest mark that is not stale. Main thread only.

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/UUID.h"
#include "terminal/intel/CommandProvenance.h"

namespace vorlix {

class CommandProvenanceTracker {
 public:
  struct Tag {
    CommandProvenance source = CommandProvenance::human;
    std::optional<std::string> command;
    std::chrono::system_clock::time_point at;

    friend bool operator==(const Tag&, const Tag&) = default;
  };

  // Marks kept per pane; older ones are pushed out.
  static constexpr std::size_t capacity = 32;
  // A mark older than this is never used (one exactly this old still is).
  static constexpr std::chrono::seconds staleAfter{21600};

  static CommandProvenanceTracker& shared();

  // Stamped with the main queue's wall clock.
  void markPending(const UUID& surfaceId, std::optional<std::string> command, CommandProvenance source);
  // The oldest fresh mark of the pane, taken out; stale marks are dropped
  // on the way. Nothing when none is left.
  std::optional<Tag> consume(const UUID& surfaceId);

  // The open marks, oldest first; panes without marks have no entry.
  const std::map<UUID, std::vector<Tag>>& pending() const { return pending_; }

 private:
  std::map<UUID, std::vector<Tag>> pending_;
};

}  // namespace vorlix
