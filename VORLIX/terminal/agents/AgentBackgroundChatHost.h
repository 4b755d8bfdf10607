#pragma once

// The host of the chats that run without a window, as the registry of the
// windows' agents consults it. Until the conversation sender installs its
// host, the shared one hosts no chat. Main thread.

#include <vector>

#include "base/UUID.h"
#include "terminal/agents/AgentManager.h"

namespace vorlix {

class AgentBackgroundChatHost {
 public:
  virtual ~AgentBackgroundChatHost() = default;

  // The managers of the chats it hosts.
  virtual std::vector<AgentManager*> hostedManagers() const = 0;
  virtual bool isHosting(const AgentManager& manager) const = 0;
  // The manager hosting the chat `sessionId`; none when it hosts no such chat.
  virtual AgentManager* hostedManager(const UUID& sessionId) const = 0;
  // Stops and saves the hosted chats of the project.
  virtual void projectWasRemoved(const UUID& projectId) = 0;
  // Keeps every hosted chat's prompt queue and writes its pending save.
  virtual void flushAll() = 0;

  // The installed host, else one that hosts nothing.
  static AgentBackgroundChatHost& shared();
  // None uninstalls; the caller keeps it alive while installed.
  static void install(AgentBackgroundChatHost* host);
};

}  // namespace vorlix
