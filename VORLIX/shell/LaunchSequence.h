#pragma once

// The application's launch, step by step: the early steps before the event
// loop, the finished steps on its first turn, and one main-queue turn later
// the deferred start with the optional services. Every step is a named
// entry in a fixed order; the code that performs one binds it, and an
// unbound entry is skipped. The deferred start says once, at info level,
// which entries this build has no code for. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/MainQueue.h"
#include "base/Published.h"

namespace vorlix {

enum class LaunchPhase : std::uint8_t { early, finished, deferred };

struct LaunchEntry {
  LaunchPhase phase;
  std::string_view name;
  // Asks the optional-subsystem gate (safe mode) before it runs.
  bool optionalSubsystem = false;
};

// The steps in the order they run.
std::span<const LaunchEntry> launchEntries();

// The one service that safe mode holds back.
inline constexpr std::string_view mcpServerBridgeEntry = "MCP server bridge";

class LaunchSequence {
 public:
  using Step = std::function<void()>;

  explicit LaunchSequence(MainQueue& queue = MainQueue::shared());

  // Aborts for a name that is no entry, or an entry bound already.
  void bind(std::string_view name, Step step);
  // Asked with an optional subsystem's name; none: every one may start.
  void setOptionalSubsystemGate(std::function<bool(std::string_view)> allows);

  void runEarly();
  // Runs the finished steps, then queues the deferred start, which runs only
  // when `owner` still lives on its turn; `deferredDone` follows it.
  void runFinished(std::weak_ptr<const void> owner);

  // The entries without code, in order.
  std::vector<std::string_view> unboundNames() const;

  Published<bool> finished{false};
  Published<bool> deferredDone{false};

 private:
  void run(LaunchPhase phase);
  void runDeferred();

  MainQueue& queue_;
  // By entry, in order.
  std::vector<Step> steps_;
  std::function<bool(std::string_view)> allows_optional_subsystem_;
};

}  // namespace vorlix
