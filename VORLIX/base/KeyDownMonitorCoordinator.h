#pragma once

// One key-down monitor for the whole application: features register a
// handler at a priority, and each key press runs through the handlers from
// the highest priority down before the focused view gets it.
//
//   KeyDownMonitorCoordinator::shared().registerHandler(
//       KeyDownMonitorCoordinator::Priority::broadcastInput,
//       [](KeyDownEvent event) -> std::optional<KeyDownEvent> { return event; });
//
// A handler gives back the event to pass on (the same or another one), or
// nothing to swallow it: then the handlers below it and the view never see
// it. There is no unregistering: a feature registers once and, when it is
// gone, its handler lets every event pass.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/KeyDownEvent.h"

namespace vorlix {

class KeyDownMonitorCoordinator {
 public:
  enum class Priority : int {
    customShortcuts = 400,
    dictationHotkey = 350,
    handsFreeHotkey = 345,
    standardEditShortcuts = 300,
    broadcastInput = 200,
    appFallback = 100,
  };

  using Handler = std::function<std::optional<KeyDownEvent>(KeyDownEvent)>;

  struct Entry {
    int priority = 0;
    Handler handler;
  };

  // The platform monitor calls this with each key press and delivers what it
  // gives; it holds the coordinator weakly, so once the coordinator is gone
  // every event passes unchanged.
  using Dispatcher = std::function<std::optional<KeyDownEvent>(KeyDownEvent)>;
  // Puts the platform's monitor in place; run at most once per coordinator.
  using MonitorInstaller = std::function<void(Dispatcher)>;

  KeyDownMonitorCoordinator();

  // Created on first use, kept for the life of the process.
  static KeyDownMonitorCoordinator& shared();

  // How this coordinator installs its monitor. When handlers registered
  // before, the monitor is installed now.
  void useMonitorInstaller(MonitorInstaller installer);

  // Adds the handler after every handler of the same or higher priority,
  // then installs the monitor when it is not yet in place. Main thread only.
  void registerHandler(Priority priority, Handler handler);

  // The event after every handler in order, or nothing once one swallowed it.
  std::optional<KeyDownEvent> dispatch(KeyDownEvent event) const;

  const std::vector<Entry>& entries() const { return state_->entries; }

 private:
  struct State {
    std::vector<Entry> entries;
  };

  void installMonitorIfNeeded();

  std::shared_ptr<State> state_;
  MonitorInstaller installer_;
  bool monitorInstalled_ = false;
};

}  // namespace vorlix
