#pragma once

// Where the windows' live agents are found: by window, all together, or by
// what they are busy with. The registry keeps none of them alive. Until the
// agents are tracked, the shared registry is one that holds no agent and
// answers every question with none, empty or false. Main thread.

#include <vector>

#include "base/UUID.h"
#include "platform/WindowSystem.h"
#include "terminal/agents/AgentManager.h"

namespace vorlix {

class AgentManagerRegistry {
 public:
  virtual ~AgentManagerRegistry() = default;

  static AgentManagerRegistry& shared();

  // Replaces the window's entry, if it had one.
  virtual void registerManager(AgentManager& manager, PlatformWindow& window) = 0;
  virtual void unregister(PlatformWindow& window) = 0;
  // None when the window has no live agent.
  virtual AgentManager* manager(const PlatformWindow& window) const = 0;
  virtual std::vector<AgentManager*> allManagers() const = 0;
  // Whether an agent working in the project is streaming a reply.
  virtual bool isProjectStreaming(const UUID& projectId) const = 0;
  virtual void projectWasDeleted(const UUID& projectId) = 0;
  // The agents with a turn in progress.
  virtual std::vector<AgentManager*> busyManagers() const = 0;
  // Saves every agent's chats.
  virtual void flushAll() = 0;
};

}  // namespace vorlix
