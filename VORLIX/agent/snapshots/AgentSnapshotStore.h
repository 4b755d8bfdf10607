#pragma once

// The store of write snapshots: a file's bytes kept before an agent writes
// it, so that the write can be undone. Until the store itself exists, the
// shared one captures nothing and says so once in the log.

#include <optional>
#include <string>
#include <variant>

#include "base/UUID.h"

namespace vorlix {

class AgentSnapshotStore {
 public:
  struct Snapshot {
    UUID id;
  };
  struct Skipped {
    std::string reason;
  };
  using CaptureOutcome = std::variant<Snapshot, Skipped>;

  virtual ~AgentSnapshotStore() = default;

  // Keeps the file's current bytes. An empty tool-call identifier means the
  // call in progress, an absent tool name its tool.
  virtual CaptureOutcome capture(const std::string& path, const std::string& toolCallId,
                                 const std::optional<std::string>& toolName) = 0;
  // Drops a snapshot taken for a write that did not happen.
  virtual void discard(const UUID& snapshotId) = 0;

  static AgentSnapshotStore& shared();
};

}  // namespace vorlix
