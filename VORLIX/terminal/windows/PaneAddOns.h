#pragma once

// The small controllers that features hang on every terminal pane (error
// overlay, line matcher, selection guard, exit-code chevrons, queue overlay,
// auto-answer, history suggestions) live in application-wide registries
// keyed by pane. After each change of a window's tree its controller hands
// this hook every pane of every window; each feature installs itself in its
// slot here, and an empty slot is skipped. Main thread.

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace vorlix {

class BaseTerminalController;
class SurfaceViewModel;

using PaneList = std::vector<std::shared_ptr<SurfaceViewModel>>;

// One feature's controllers, one per pane.
class PaneAddOnRegistry {
 public:
  virtual ~PaneAddOnRegistry() = default;

  // Tears down the controllers of panes not listed, refreshes those of the
  // listed panes it has, and makes one, in list order, for each other pane.
  virtual void sync(const PaneList& panes) = 0;
};

class PaneAddOns {
 public:
  // The registries, in the order a pass synchronises them.
  enum class Registry : std::size_t {
    errorOverlay,
    tabMonitorLineMatch,
    selectionReflowGuard,
    exitCodeChevron,
    queueOverlay,
    autoAnswer,
    historySuggestion,
  };

  static PaneAddOns& shared();

  // None empties the slot. The caller keeps the registry alive while
  // installed.
  void install(Registry slot, PaneAddOnRegistry* registry);

  // Drops what the command queue keeps of panes that no longer exist.
  std::function<void()> commandQueuePrune;
  // Forgets the auto-answer state of panes not listed.
  std::function<void(const PaneList&)> autoAnswerPrune;
  // How the application's monitor of left-button presses is installed:
  // the next pass installs it, and no pass after that.
  void useClickMonitorInstaller(std::function<void()> installer);

  // One pass over `panes` after a change of `changed`'s tree: the first five
  // registries, the command-queue prune, the auto-answer registry and prune,
  // the history suggestions, `changed`'s tab activity, the click monitor.
  void sync(const PaneList& panes, const BaseTerminalController& changed);

 private:
  void syncRegistry(Registry slot, const PaneList& panes) const;

  std::array<PaneAddOnRegistry*, static_cast<std::size_t>(Registry::historySuggestion) + 1> registries_{};
  std::function<void()> click_monitor_installer_;
  bool click_monitor_installed_ = false;
};

}  // namespace vorlix
