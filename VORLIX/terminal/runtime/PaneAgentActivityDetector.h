#pragma once

// What an agent in one pane is doing, worked out from the pane's progress
// reports, its title, its foreground command and that command's CPU use,
// and whether its window's own agent is streaming a reply, and handed to
// the pane's runtime on every change of them. A progress report decides
// alone until the foreground program ends or changes; a known command-line
// agent is working while busy or showing a spinner and waits for input once
// a busy spell is over; the window's agent counts in its focused pane only.
// Main thread.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Connection.h"
#include "base/MainQueue.h"
#include "base/NotificationCenter.h"
#include "bridge/BridgeTypes.h"
#include "terminal/runtime/AgentActivityDetector.h"
#include "terminal/runtime/AgentActivityState.h"

namespace vorlix {

class AgentManager;
class AgentManagerRegistry;
class PlatformWindow;
class SurfaceViewModel;
class TabRuntime;

// When an agent's CPU use last rose to the busy level, and when a long
// enough busy spell ended.
struct AgentQuietGrace {
  using Time = std::chrono::steady_clock::time_point;
  static constexpr std::chrono::milliseconds longestShortSpell{2500};
  static constexpr std::chrono::seconds quietPeriod{6};

  std::optional<Time> busySince;
  std::optional<Time> quietSince;

  void update(bool busy, Time now);
  // What is left of the quiet period; none once it is over or without one.
  std::optional<std::chrono::nanoseconds> remaining(Time now) const;

  friend bool operator==(const AgentQuietGrace&, const AgentQuietGrace&) = default;
};

class PaneAgentActivityDetector final : public AgentActivityDetector {
 public:
  static constexpr double busyPercent = 1.5;
  // A busy agent's reason follows its CPU only in steps at least this big.
  static constexpr double reasonStepPercent = 10;

  struct Activity {
    AgentActivityState state = AgentActivityState::idle;
    std::optional<std::string> reason = {};

    friend bool operator==(const Activity&, const Activity&) = default;
  };

  // Everything the state is decided from.
  struct Inputs {
    std::optional<Action::ProgressReport::State> oscState = {};
    std::optional<std::uint8_t> oscProgress = {};
    std::optional<std::string> foregroundCommand = {};
    double cpuPercent = 0;
    bool titleShowsWorking = false;
    bool foregroundMatchesAgentCLI = false;
    // What is left of the quiet period after a long busy spell.
    std::optional<std::chrono::nanoseconds> graceRemaining = {};
    bool windowAgentStreaming = false;
    // The pane's window has its focus in another pane.
    bool anotherPaneFocused = false;
  };

  struct Sources {
    AgentManagerRegistry& agents;
    NotificationCenter& notifications;
  };

  PaneAgentActivityDetector(TabRuntime& runtime, SurfaceViewModel& surface);
  PaneAgentActivityDetector(TabRuntime& runtime, SurfaceViewModel& surface, Sources sources);
  ~PaneAgentActivityDetector() override;
  PaneAgentActivityDetector(const PaneAgentActivityDetector&) = delete;
  PaneAgentActivityDetector& operator=(const PaneAgentActivityDetector&) = delete;

  // Follows the agent of the window the pane is in now.
  void refreshAgentBinding() override;

  static Activity activity(const Inputs& inputs);
  // A known command-line agent, by its command or a word of its command
  // line; a command line with the word "serve" never is.
  static bool matchesAgentCLI(const std::optional<std::string>& command, const std::optional<std::string>& argv);
  // The title begins with a spinner frame.
  static bool titleShowsWorking(std::string_view title);

 private:
  void progressChanged(const std::optional<Action::ProgressReport>& report);
  void titleChanged(const std::string& title);
  void foregroundChanged();
  void cpuChanged(double cpu);
  void focusChanged(const Notification& notification);
  void recompute();
  void startGraceTimer(std::chrono::nanoseconds delay);
  void attachWindowAgent();
  void attach(AgentManager& agent, const PlatformWindow& window);
  void detach();
  bool anotherPaneFocused() const;

  TabRuntime& runtime_;
  std::weak_ptr<SurfaceViewModel> surface_;
  Sources sources_;
  std::weak_ptr<AgentManager> observedAgent_;
  // Only compared, never reached through.
  const PlatformWindow* observedWindow_ = nullptr;
  Connection agentConnection_;
  ObserverToken focusObserver_;
  Inputs inputs_;
  std::optional<std::string> foregroundArgv_;
  AgentQuietGrace grace_;
  TimerId quietGraceTimer_;
  double cpuAtLastReason_ = 0;
  std::vector<Connection> connections_;
  // Tells a grace timer that fires after the detector went.
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace vorlix
