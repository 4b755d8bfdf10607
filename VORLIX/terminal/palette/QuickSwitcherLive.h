#pragma once

// The quick switcher over the application's real windows, panes, projects,
// folders and histories. Main thread.

#include <memory>
#include <vector>

#include "base/MainQueue.h"
#include "terminal/palette/CommandOption.h"
#include "terminal/palette/QuickSwitcherRunner.h"

namespace vorlix {

class RecentCommandTracker;
class Surface;
class ShellHistoryProvider;
class SurfaceViewModel;

// A pane as the switcher acts on it: typed into through its core surface,
// split through the controller of its window.
class SurfaceSwitcherTarget final : public QuickSwitcherTarget {
 public:
  explicit SurfaceSwitcherTarget(std::shared_ptr<SurfaceViewModel> pane, MainQueue& queue = MainQueue::shared());

  void typeCommand(std::string text, std::function<void()> typed) override;
  std::shared_ptr<QuickSwitcherTarget> splitRight() override;

 private:
  std::weak_ptr<SurfaceViewModel> pane_;
  MainQueue* queue_;
};

// The Enter key pressed and released, without modifiers or text.
void pressEnterKey(Surface& surface);
// Every standard terminal window with its panes, in window and tree order.
std::vector<QuickSwitcherWindow> liveSwitcherWindows();
// Brings the pane of that identity forward with the keyboard focus;
// nothing when no window holds it any more.
void presentLivePane(std::uintptr_t identity);

// Rereads the shell history, then lists every standard window's panes, the
// installed projects, `pane`'s folder and the commands, with actions that
// act on `pane`.
std::vector<CommandOption> liveQuickSwitcherOptions(const std::shared_ptr<SurfaceViewModel>& pane,
                                                    RecentCommandTracker& recent, ShellHistoryProvider& history,
                                                    MainQueue& queue = MainQueue::shared());

}  // namespace vorlix
