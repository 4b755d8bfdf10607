#pragma once

// The application's one MCP socket server. Its socket doubles as the
// single-instance lock: a listener at socketURL() is another running copy of
// the same build flavour.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "base/Environment.h"
#include "base/Published.h"

namespace vorlix {

class AgentMCPServerBridge {
 public:
  struct State {
    bool isRunning = false;
    std::optional<std::string> lastError = {};
    std::int64_t clientCount = 0;
    // From the user default "vorlix.agent.mcpServerEnabled" at creation.
    bool exposureEnabled = false;

    bool operator==(const State&) const = default;
  };

  // "mcp-server" + the instance suffix + ".sock" in the data folder, made to
  // fit a socket address.
  static std::filesystem::path socketURL(const Environment& environment = Environment::process());

  static AgentMCPServerBridge& shared();

  // Binds the socket, then serves when the user default allows it.
  void startAtLaunch();
  // Removes the socket file of an open listener and drops every client.
  void stop();

  Published<State> state;
};

}  // namespace vorlix
