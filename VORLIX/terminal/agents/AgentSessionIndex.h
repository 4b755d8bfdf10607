#pragma once

// The agents' chat store as the windows reach it: the index of the chats
// (each chat's id and the project it belongs to, in index order) that the
// sidebars read, and the writes the registry of agents waits for. Until one
// is installed the index is empty and nothing is written. Main thread.

#include <optional>
#include <vector>

#include "base/UUID.h"

namespace vorlix {

struct AgentSessionIndexEntry {
  UUID id;
  std::optional<UUID> projectId;

  friend bool operator==(const AgentSessionIndexEntry&, const AgentSessionIndexEntry&) = default;
};

class AgentSessionIndex {
 public:
  virtual ~AgentSessionIndex() = default;

  virtual std::vector<AgentSessionIndexEntry> index() const = 0;
  // Writes every pending chat change at once.
  virtual void flushPendingWrites() = 0;
  // Returns once every chat write queued before it has run.
  virtual void waitForPendingWrites() = 0;

  // The installed index; none while no agent subsystem is there.
  static AgentSessionIndex* shared();
  // None uninstalls; the caller keeps it alive while installed.
  static void install(AgentSessionIndex* index);
};

}  // namespace vorlix
