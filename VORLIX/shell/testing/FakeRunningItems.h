#pragma once

// Running-item services as a test sets them up, recording each stop in
// order ("remove job <label>", "stop tunnels", "release claims", "stop turns",
// "stop container <id>", "stop bridge <n>", "flush agent writes").

#include <mutex>
#include <string>
#include <vector>

#include "shell/quit/RunningItemsServices.h"

namespace vorlix::testing {

class FakeRunningItems final : public RunningItemsServiceSet {
 public:
  std::vector<BackgroundJob> background_jobs;
  std::set<std::string> active_tunnels;
  std::vector<PortForwardPreset> presets;
  std::vector<std::string> claims;
  std::size_t turns = 0;
  std::vector<ContainerEntry> container_list;
  std::vector<std::string> engine_order;
  std::vector<TelegramBridgeState> telegram_bridges;
  SerialQueue* write_queue = nullptr;

  std::vector<BackgroundJob> jobs() const override { return background_jobs; }
  void removeJob(const BackgroundJob& job) override;
  std::set<std::string> activeTunnelPresetIDs() const override { return active_tunnels; }
  std::vector<PortForwardPreset> portForwardPresets() const override { return presets; }
  void stopAllTunnels() override { record("stop tunnels"); }
  std::vector<std::string> holderReasons() const override { return claims; }
  void releaseAll() override { record("release claims"); }
  std::size_t managersWithTurnInProgress() const override { return turns; }
  void stopAllTurnsForQuit() override { record("stop turns"); }
  std::vector<ContainerEntry> containers() const override { return container_list; }
  std::vector<std::string> engineOrder() const override { return engine_order; }
  void stopContainer(const std::string& id) override { record("stop container " + id); }
  std::vector<TelegramBridgeState> bridges() const override { return telegram_bridges; }
  void stopBridge(std::size_t bridge, bool disableBot) override;
  void flushPendingWrites() override { record("flush agent writes"); }
  SerialQueue* writeQueue() override { return write_queue; }

  // The stops so far; containers stop on a worker thread.
  std::vector<std::string> calls() const;

 private:
  void record(std::string call);

  mutable std::mutex lock_;
  std::vector<std::string> calls_;
};

}  // namespace vorlix::testing
