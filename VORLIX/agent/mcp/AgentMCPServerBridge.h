#pragma once

// The application's one MCP socket server. Only the instance that holds the
// instance lock binds it, so a socket file nobody answers on is a dead
// copy's, replaced.
//
// This build has no MCP server: the bridge holds the socket and answers every
// request line with a JSON-RPC error saying so, then closes the connection.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/Defaults.h"
#include "base/Environment.h"
#include "base/FileDescriptor.h"
#include "base/MainQueue.h"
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

  static constexpr std::string_view unavailableMessage = "The MCP server is not available in this build.";

  // A bridge for the socket at `socket`, serving on `queue`; `lastError` says
  // the server is unavailable when the user default asks for it.
  AgentMCPServerBridge(std::filesystem::path socket, const Defaults& defaults, MainQueue& queue = MainQueue::shared());
  // Closes what is open, as stop() does.
  ~AgentMCPServerBridge();
  AgentMCPServerBridge(const AgentMCPServerBridge&) = delete;
  AgentMCPServerBridge& operator=(const AgentMCPServerBridge&) = delete;

  // "mcp-server" + the instance suffix + ".sock" in the data folder, made to
  // fit a socket address.
  static std::filesystem::path socketURL(const Environment& environment = Environment::process());

  // The bridge of socketURL() with the standard defaults on the shared main
  // queue; made on first use and never destroyed.
  static AgentMCPServerBridge& shared();

  // Binds the socket (backlog 16; a socket file nobody answers on is
  // replaced) and accepts on the main queue. A failure, such as another copy
  // holding the socket, is logged and changes nothing.
  void startAtLaunch();
  // Removes the socket file of an open listener and drops every client.
  void stop();

  // Whether this copy holds the socket.
  bool isBound() const { return listener_.valid(); }
  const std::filesystem::path& socketPath() const { return socket_; }

  Published<State> state;

 private:
  struct Client {
    FileDescriptor fd;
    WatchId watch;
    std::string received;
  };

  void acceptClients();
  void readFrom(int fd);
  void closeAll();

  std::filesystem::path socket_;
  MainQueue& queue_;
  FileDescriptor listener_;
  WatchId listener_watch_;
  std::map<int, Client> clients_;
};

}  // namespace vorlix
