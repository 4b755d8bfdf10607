#pragma once

// The services whose work may outlive a quit, as the running-items
// inventory reads them: each one's published state and its stop. Services
// this build does not have are `AbsentRunningItemsServices`, with nothing
// running. Main thread, but where a member says otherwise.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

class AgentMCPServerBridge;
class SerialQueue;

struct BackgroundJob {
  std::string label;
  std::string displayName;
  // Its status is known and running.
  bool running = false;
};

class BackgroundJobs {
 public:
  virtual ~BackgroundJobs() = default;
  // In the manager's order.
  virtual std::vector<BackgroundJob> jobs() const = 0;
  // Unloads the job and deletes its files; a failure is the manager's to log.
  virtual void removeJob(const BackgroundJob& job) = 0;
};

struct PortForwardPreset {
  std::string id;
  std::string name;
};

class PortForwards {
 public:
  virtual ~PortForwards() = default;
  // Ordered by preset id.
  virtual std::set<std::string> activeTunnelPresetIDs() const = 0;
  virtual std::vector<PortForwardPreset> portForwardPresets() const = 0;
  virtual void stopAllTunnels() = 0;
};

class PowerAssertions {
 public:
  virtual ~PowerAssertions() = default;
  // The reason of each holder, in the holders' order.
  virtual std::vector<std::string> holderReasons() const = 0;
  virtual void releaseAll() = 0;
};

class AgentTurns {
 public:
  virtual ~AgentTurns() = default;
  virtual std::size_t managersWithTurnInProgress() const = 0;
  // Keeps each prompt queue, saves the chats and waits for their writes.
  virtual void stopAllTurnsForQuit() = 0;
};

struct ContainerEntry {
  std::string name;
  std::string runtime;
  std::string status;
};

class Containers {
 public:
  // The runtime of the built-in container engine.
  static constexpr std::string_view builtInRuntime = "vorlix";

  virtual ~Containers() = default;
  virtual std::vector<ContainerEntry> containers() const = 0;
  // The built-in engine's containers, in its order.
  virtual std::vector<std::string> engineOrder() const = 0;
  // Blocks until the container stopped or failed to. Off the main thread.
  virtual void stopContainer(const std::string& id) = 0;
};

struct TelegramBridgeState {
  bool isRunning = false;
  std::int64_t activeChatCount = 0;
  bool hasChats = false;
};

class TelegramBridges {
 public:
  virtual ~TelegramBridges() = default;
  virtual std::vector<TelegramBridgeState> bridges() const = 0;
  // `disableBot` false starts the bot again at the next launch.
  virtual void stopBridge(std::size_t bridge, bool disableBot) = 0;
};

// The agents' chat store's writes, which the Telegram stop and the
// termination wait for.
class AgentSessionWrites {
 public:
  virtual ~AgentSessionWrites() = default;
  virtual void flushPendingWrites() = 0;
  // "vorlix.agent-session.writes"; none without the store.
  virtual SerialQueue* writeQueue() = 0;
};

struct RunningItemsServices {
  BackgroundJobs& backgroundJobs;
  PortForwards& portForwards;
  PowerAssertions& powerAssertions;
  AgentMCPServerBridge& mcpServer;
  AgentTurns& agentTurns;
  Containers& containers;
  TelegramBridges& telegram;
  AgentSessionWrites& agentWrites;
};

// One object as every service above but the MCP bridge.
class RunningItemsServiceSet : public BackgroundJobs,
                               public PortForwards,
                               public PowerAssertions,
                               public AgentTurns,
                               public Containers,
                               public TelegramBridges,
                               public AgentSessionWrites {
 public:
  RunningItemsServices services(AgentMCPServerBridge& mcpServer) {
    return {*this, *this, *this, mcpServer, *this, *this, *this, *this};
  }
};

// Every service above that this build has no code for: none runs anything,
// and each stop has nothing to stop.
class AbsentRunningItemsServices final : public RunningItemsServiceSet {
 public:
  std::vector<BackgroundJob> jobs() const override { return {}; }
  void removeJob(const BackgroundJob&) override {}
  std::set<std::string> activeTunnelPresetIDs() const override { return {}; }
  std::vector<PortForwardPreset> portForwardPresets() const override { return {}; }
  void stopAllTunnels() override {}
  std::vector<std::string> holderReasons() const override { return {}; }
  void releaseAll() override {}
  std::size_t managersWithTurnInProgress() const override { return 0; }
  void stopAllTurnsForQuit() override {}
  std::vector<ContainerEntry> containers() const override { return {}; }
  std::vector<std::string> engineOrder() const override { return {}; }
  void stopContainer(const std::string&) override {}
  std::vector<TelegramBridgeState> bridges() const override { return {}; }
  void stopBridge(std::size_t, bool) override {}
  void flushPendingWrites() override {}
  SerialQueue* writeQueue() override { return nullptr; }
};

}  // namespace vorlix
