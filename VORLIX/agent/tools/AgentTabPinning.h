#pragma once

// The terminal pane pinned to each chat. Pinning panes to chats comes with
// the terminal tools; until then no chat has a pin. Main thread.

#include <optional>

#include "base/UUID.h"

namespace vorlix {

class AgentTabPinning {
 public:
  static AgentTabPinning& shared();

  // The pane pinned to the chat; none without a pin.
  std::optional<UUID> pinnedSurfaceId(const UUID& sessionId) const;
};

}  // namespace vorlix
