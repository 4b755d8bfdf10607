// The close actions that ask first: a sheet on the window while a pane that
// would go still runs a process, then the closes that do not ask. Also how
// the core's close requests and the window's close buttons reach them.

#include <algorithm>
#include <utility>

#include "base/Interaction.h"
#include "base/MainQueue.h"
#include "base/NotificationCenter.h"
#include "base/TabGroupCloseCoordinator.h"
#include "bridge/ActionNames.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/WindowSystem.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {

// Ties one coordinator to one window. The controller holds it through a shared pointer, which lets
// the destructor hand it to the main queue and outlive the controller by a turn.
class TerminalController::CloseCoordination final : public TabGroupCloseCoordinator::Controller {
 public:
  explicit CloseCoordination(WindowId window) : Controller(window) {}
  TabGroupCloseCoordinator& tabGroupCloseCoordinator() override { return coordinator_; }

 private:
  TabGroupCloseCoordinator coordinator_;
};

namespace {

using CloseAction = void (*)(TerminalController&);

// A pane whose core surface is gone has nothing left to kill, so it never causes a question. The
// null check also keeps the core from being called without a surface.
bool needsConfirmation(const SurfaceViewModel& pane) {
  const nimbrel_surface_t surface = pane.surface();
  return surface != nullptr && nimbrel_surface_needs_confirm_quit(surface);
}

bool runsAProcess(const TerminalController& controller) {
  return std::ranges::any_of(controller.surfaceTree.get(),
                             [](const std::shared_ptr<SurfaceViewModel>& pane) { return needsConfirmation(*pane); });
}

// The terminal controllers of the window's group in tab order, or of the
// window alone.
std::vector<TerminalController*> tabsOf(const PlatformWindow& window) {
  const TabGroup* const group = window.tabGroup();
  const std::vector<WindowId> tabs = group != nullptr ? group->windows() : std::vector<WindowId>{window.id()};
  std::vector<TerminalController*> controllers;
  for (const WindowId tab : tabs) {
    const PlatformWindow* const tab_window = WindowSystem::shared().window(tab);
    // Windows that are gone or belong to another kind of controller are skipped, so a position in
    // the result need not equal the tab's index in the group.
    auto* const controller =
        tab_window != nullptr ? dynamic_cast<TerminalController*>(BaseTerminalController::controllerOf(*tab_window))
                              : nullptr;
    if (controller != nullptr) controllers.push_back(controller);
  }
  return controllers;
}

TerminalController* firstRunningAProcess(const std::vector<TerminalController*>& controllers) {
  const auto found =
      std::ranges::find_if(controllers, [](const TerminalController* controller) { return runsAProcess(*controller); });
  return found == controllers.end() ? nullptr : *found;
}

// The order matters: runIfFirstButton acts on answer 0, so the button that closes must come first
// and "Cancel" gives 1.
std::vector<std::string> closeOrCancel() { return {"Close", "Cancel"}; }

// Both controllers are held weakly because either may go while the sheet is up. They can also
// differ: closeWindow asks on the tab that runs the process but closes through the controller it
// was called on.
Task<void> closeWhenConfirmed(std::weak_ptr<BaseTerminalController> asker, SheetQuestion question,
                              std::weak_ptr<BaseTerminalController> target, CloseAction close) {
  const int answer = co_await Interaction::shared().sheet(std::move(question));
  // Cleared whatever the answer was, and before closing. While `alert` stays set, confirmOn drops
  // each further question for this window.
  if (const std::shared_ptr<BaseTerminalController> shown = asker.lock()) shown->alert.reset();
  const std::shared_ptr<BaseTerminalController> closing = target.lock();
  if (closing == nullptr) co_return;
  TerminalController::runIfFirstButton(answer, [&] { close(static_cast<TerminalController&>(*closing)); });
}

// Puts the question on `asker`'s window, unless one is up there already,
// and closes `target` with `close` when confirmed; without a window it
// closes at once.
void confirmOn(TerminalController& asker, std::string message, std::string informative, TerminalController& target,
               CloseAction close) {
  if (asker.alert) return;
  const TerminalWindowView* const window = asker.window();
  if (window == nullptr) return close(target);
  SheetQuestion question(std::move(message), std::move(informative), closeOrCancel(), window->id());
  // Set before the task is spawned, so the reset in closeWhenConfirmed cannot come first and leave
  // a stale alert that blocks later questions.
  asker.alert = question;
  static_cast<void>(
      spawn(closeWhenConfirmed(asker.weak_from_this(), std::move(question), target.weak_from_this(), close)));
}

// Closes with `close` at once when none of `looked` runs a process, else
// asks on `controller`'s window first.
void closeAsking(TerminalController& controller, const std::vector<TerminalController*>& looked, std::string message,
                 std::string informative, CloseAction close) {
  // `looked` holds just the tabs whose processes would be killed. For closing the others it leaves
  // out `controller`, so a process in the tab that stays does not lead to a question.
  if (firstRunningAProcess(looked) == nullptr) return close(controller);
  confirmOn(controller, std::move(message), std::move(informative), controller, close);
}

void closeThisTab(TerminalController& controller) { TerminalController::closeTabUndoably(controller, true); }

// Holds no controller across the wait. closeAllWindowsImmediately gathers the controllers once the
// answer is in, so it works on those that exist then.
Task<void> closeAllWhenConfirmed(SheetQuestion question) {
  const int answer = co_await Interaction::shared().sheet(std::move(question));
  TerminalController::runIfFirstButton(answer, TerminalController::closeAllWindowsImmediately);
}

// The core's close requests, by the action each one asks of the window.
struct CloseRequest {
  std::string_view name;
  void (TerminalController::*action)();
};
constexpr CloseRequest close_requests[] = {
    {Notifications::closeTab, &TerminalController::closeTab},
    {Notifications::closeOtherTabs, &TerminalController::closeOtherTabs},
    {Notifications::closeTabsOnTheRight, &TerminalController::closeTabsOnTheRight},
    {Notifications::closeWindow, &TerminalController::closeWindow},
};

}  // namespace

void TerminalController::runIfFirstButton(int answer, const std::function<void()>& action) {
  if (answer == 0) action();
}

void TerminalController::closeTab() {
  const TerminalWindowView* const view = window();
  if (view == nullptr) return;
  const TabGroup* const group = view->tabGroup();
  // A tab that is alone is the whole window, so closeWindow takes over with its own question and
  // its own undo step.
  if (group == nullptr || group->windows().size() < 2) return closeWindow();
  closeAsking(*this, {this}, "Close Tab?",
              "The terminal still has a running process. If you close the tab the process will be killed.",
              closeThisTab);
}

void TerminalController::closeOtherTabs() {
  const TerminalWindowView* const view = window();
  const TabGroup* const group = view != nullptr ? view->tabGroup() : nullptr;
  if (group == nullptr || group->windows().size() < 2) return;
  std::vector<TerminalController*> others = tabsOf(*view);
  std::erase(others, this);
  closeAsking(*this, others, "Close Other Tabs?",
              "At least one other tab still has a running process. If you close the tab the process will be killed.",
              closeOtherTabsImmediately);
}

void TerminalController::closeTabsOnTheRight() {
  const TerminalWindowView* const view = window();
  const TabGroup* const group = view != nullptr ? view->tabGroup() : nullptr;
  const std::optional<std::size_t> own = group != nullptr ? group->index(view->id()) : std::nullopt;
  // The last tab has nothing to its right: in a group of four, index 3 gives 3 + 1 >= 4 and
  // returns, while index 1 goes on to look at tabs 2 and 3.
  if (!own || *own + 1 >= group->windows().size()) return;
  std::vector<TerminalController*> right = tabsOf(*view);
  // Finds this controller in the list instead of using `own` as the position, because tabsOf may
  // have skipped windows to its left.
  const auto self = std::ranges::find(right, this);
  right.erase(right.begin(), self == right.end() ? self : self + 1);
  closeAsking(*this, right, "Close Tabs on the Right?",
              "At least one tab to the right still has a running process. If you close the tab the process will be "
              "killed.",
              closeTabsOnTheRightImmediately);
}

void TerminalController::closeWindow() {
  const TerminalWindowView* const view = window();
  if (view == nullptr) return;
  // The first tab in order that runs a process carries the sheet, so the question appears on the
  // terminal it is about. The window closed is still the one of this controller.
  TerminalController* const asking = firstRunningAProcess(tabsOf(*view));
  if (asking == nullptr) return closeWindowImmediately(*this);
  confirmOn(*asking, "Close Window?", "All terminal sessions in this window will be terminated.", *this,
            closeWindowImmediately);
}

void TerminalController::closeAllWindows() {
  const TerminalController* const asking = firstRunningAProcess(all());
  const TerminalWindowView* const window = asking != nullptr ? asking->window() : nullptr;
  // Closes at once in two cases: no controller runs a process, or the one found has no window to
  // carry a sheet.
  if (window == nullptr) return closeAllWindowsImmediately();
  std::vector<std::string> buttons{"Close All Windows", "Cancel"};
  SheetQuestion question("Close All Windows?", "All terminal sessions will be terminated.", std::move(buttons),
                         window->id());
  static_cast<void>(spawn(closeAllWhenConfirmed(std::move(question))));
}

// Each controller listens for requests from every sender and acts only on those sent by a pane in
// its own tree. The tree is searched when a request arrives, so panes added or moved later are
// covered without observing again.
void TerminalController::observeCloseRequests() {
  for (const CloseRequest& request : close_requests) {
    // The bag goes with the controller, and its observers with it.
    notifications.observe(request.name, nullptr, [this, action = request.action](const Notification& note) {
      const bool own_pane = std::ranges::any_of(surfaceTree.get(), [&](const std::shared_ptr<SurfaceViewModel>& pane) {
        return pane.get() == note.sender;
      });
      if (!own_pane) return;
      // The action may close the window and drop the last other reference to this controller. This
      // one keeps it alive until the member call has returned.
      const std::shared_ptr<BaseTerminalController> keep = weak_from_this().lock();
      (this->*action)();
    });
  }
}

// Has to run before the window's close button can work: until then windowShouldClose refuses and
// starts nothing.
void TerminalController::registerCloseCoordination(WindowId window) {
  close_coordination_ = std::make_shared<CloseCoordination>(window);
}

// The answer is false on every path, so the platform does not close the window by itself. The
// coordinator decides between tab and window, and its callback then goes through closeTab or
// closeWindow, which ask where needed and close the window themselves.
bool TerminalController::windowShouldClose() {
  const TerminalWindowView* const view = window();
  if (view == nullptr || close_coordination_ == nullptr) return false;
  close_coordination_->tabGroupCloseCoordinator().requestClose(
      view->id(), [weak = weak_from_this()](TabGroupCloseCoordinator::CloseScope scope) {
        // The decision may come after the controller has gone, so the callback holds it weakly and
        // locks it for the length of the close.
        const std::shared_ptr<BaseTerminalController> alive = weak.lock();
        if (alive == nullptr) return;
        auto& self = static_cast<TerminalController&>(*alive);
        if (scope == TabGroupCloseCoordinator::CloseScope::tab) return self.closeTab();
        // The group closes once, through its first tab.
        const TerminalWindowView* const window = self.window();
        if (window != nullptr && TabGroup::isFirstInTabGroup(window->id())) self.closeWindow();
      });
  return false;
}

TerminalController::~TerminalController() {
  // The decision of a coordinator may be what frees this controller: its
  // coordinator finishes answering first.
  if (close_coordination_ != nullptr) MainQueue::shared().post([held = std::move(close_coordination_)] {});
}

}  // namespace vorlix
