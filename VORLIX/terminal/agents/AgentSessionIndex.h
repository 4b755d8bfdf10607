#pragma once

// The index of the agents' chats as the sidebars read it, filled by the
// agent subsystems: each chat's id and the project it belongs to, in index
// order. Until one is installed the index is empty. Main thread.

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

  // The installed index; none while no agent subsystem is there.
  static AgentSessionIndex* shared();
  // None uninstalls; the caller keeps it alive while installed.
  static void install(AgentSessionIndex* index);
};

}  // namespace vorlix
