#pragma once

// What the application does just before it ends, step by step: it saves
// every store holding unsaved state, shuts the remote services down and
// stops the running items the quit chose, in a fixed order. Every step is a
// named entry; the code that performs one binds it, and an unbound entry is
// skipped. A run says once, at info level, which entries this build has no
// code for. Every step runs to the end of the sequence whatever an earlier
// one did. Main thread.

#include <chrono>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "shell/quit/BoundedWait.h"

namespace vorlix {

class MainQueue;
class SerialQueue;

namespace termination {
inline constexpr std::string_view sessionAutosave = "session autosave";
inline constexpr std::string_view sessionStoreQueue = "session store queue";
inline constexpr std::string_view windowRestoration = "window restoration";
inline constexpr std::string_view terminalHistory = "terminal history";
inline constexpr std::string_view websiteData = "browser website data";
inline constexpr std::string_view agentSessionWrites = "agent session writes";
inline constexpr std::string_view agentWriteQueue = "agent write queue";
inline constexpr std::string_view projectStore = "project store";
inline constexpr std::string_view runningItems = "running items";
inline constexpr std::string_view mcpSocket = "MCP socket";
inline constexpr std::string_view deliveredNotifications = "delivered notifications";
}  // namespace termination

class TerminationCleanup {
 public:
  using Step = std::function<void()>;
  // Runs the main loop for at most the slice given.
  using MainLoopSlice = std::function<void(std::chrono::nanoseconds)>;

  static constexpr std::chrono::seconds websiteDataBound{3};
  static constexpr std::chrono::milliseconds mainLoopSlice{50};

  // The steps in the order they run.
  static std::span<const std::string_view> entries();

  // `queueBound` bounds the queue barriers.
  explicit TerminationCleanup(std::chrono::nanoseconds queueBound = terminationWaitBound);

  // Aborts for a name that is no entry, or an entry bound already.
  void bind(std::string_view name, Step step);
  // The step waits until `queue` has run everything queued before.
  void bindQueueBarrier(std::string_view name, SerialQueue& queue);
  // The step starts the removal of the website data of the sessions cleared
  // on quit and runs the main loop in slices until `clear` calls its
  // completion there, giving up after 3 s of `clock`'s time.
  void bindWebsiteDataClearing(std::function<void(std::function<void()> finished)> clear, const MainQueue& clock,
                               MainLoopSlice runMainLoop);

  void run();

  // The entries without code, in order.
  std::vector<std::string_view> unboundNames() const;

 private:
  std::chrono::nanoseconds queue_bound_;
  // By entry, in order.
  std::vector<Step> steps_;
};

}  // namespace vorlix
