#pragma once

// The agent of one terminal window, as the window's sidebars reach it: the
// project it works in, the chat it shows and whether a reply is streaming.
// The agent subsystems implement it. Main thread.

#include <optional>

#include "base/UUID.h"

namespace vorlix {

class AgentManager {
 public:
  virtual ~AgentManager() = default;

  virtual std::optional<UUID> projectId() const = 0;
  // Moves the agent to `projectId`, reacting to the change from the project
  // it had.
  virtual void setProjectId(std::optional<UUID> projectId) = 0;
  // Makes `sessionId` the current chat; unless `reopenCurrent`, the current
  // chat again does nothing.
  virtual void switchToSession(const UUID& sessionId, bool reopenCurrent) = 0;
  virtual bool isStreaming() const = 0;
};

}  // namespace vorlix
