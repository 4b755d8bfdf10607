/*
 * Joins the two maps by client identity: a positive count without a session is skipped, and
 * identities that share a session yield one id.
 */
#include "agent/mcp/AgentMCPClientSession.h"

namespace vorlix {

AgentMCPClientSession& AgentMCPClientSession::shared() {
  static AgentMCPClientSession clients;
  return clients;
}

std::set<UUID> AgentMCPClientSession::liveSessionIds() const {
  std::set<UUID> live;
  for (const auto& [identity, count] : refcounts) {
    if (count <= 0) continue;
    if (const auto session = sessions.find(identity); session != sessions.end()) live.insert(session->second);
  }
  return live;
}

}  // namespace vorlix
