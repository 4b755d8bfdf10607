#pragma once

// Where the windows' live agents are found: by window, by chat, all
// together, or by what they are busy with; the chats running without a
// window count too where a question is about chats. The registry keeps none
// of the agents alive. Main thread.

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
  // The first window's agent showing the chat, else the background host's.
  virtual AgentManager* managerHostingSession(const UUID& sessionId) const = 0;
  // An agent other than `asking`, of a window or in the background, is busy
  // with the chat.
  virtual bool isSessionBusyElsewhere(const UUID& sessionId, const AgentManager* asking) const = 0;
  // Whether an agent working in the project is streaming a reply.
  virtual bool isProjectStreaming(const UUID& projectId) const = 0;
  virtual void projectWasDeleted(const UUID& projectId) = 0;
  // The agents with a turn in progress.
  virtual std::vector<AgentManager*> busyManagers() const = 0;
  // Saves every agent's chats.
  virtual void flushAll() = 0;
  // Stops every busy agent and saves its chat, then waits for the chat
  // store to have written it.
  virtual void stopAllBusy() = 0;
};

}  // namespace vorlix
