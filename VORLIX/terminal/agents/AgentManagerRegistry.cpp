/*
 * Supplies the application's one registry of agents, built on first use over the shared
 * notification centre.
 */
#include "terminal/agents/AgentManagerRegistry.h"

#include "base/NotificationCenter.h"
#include "terminal/agents/WindowAgentRegistry.h"

namespace vorlix {

AgentManagerRegistry& AgentManagerRegistry::shared() {
  // Never deleted, so no destructor runs at exit. Host and store are looked up at each call, so
  // ones installed later are found.
  static WindowAgentRegistry* const registry = new WindowAgentRegistry(
      {.notifications = NotificationCenter::shared(),
       .backgroundHost = [] -> AgentBackgroundChatHost& { return AgentBackgroundChatHost::shared(); },
       .chatStore = [] { return AgentSessionIndex::shared(); }});
  return *registry;
}

}  // namespace vorlix
