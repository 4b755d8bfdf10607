#pragma once

// The chat session id the MCP server keeps for each of its clients, by the
// client's identity, and how many connections each identity has open. The
// server fills both as clients connect and leave; until it does, no client
// is live. Main thread.

#include <map>
#include <set>
#include <string>

#include "base/UUID.h"

namespace vorlix {

class AgentMCPClientSession {
 public:
  static AgentMCPClientSession& shared();

  std::map<std::string, UUID> sessions;
  std::map<std::string, int> refcounts;

  // The sessions of the identities with at least one open connection.
  std::set<UUID> liveSessionIds() const;
};

}  // namespace vorlix
