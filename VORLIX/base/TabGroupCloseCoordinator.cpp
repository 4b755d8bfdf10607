/*
 * Collects close requests per tab group and answers them together, either when all tabs have asked
 * or when the timer runs out. A request is first passed to the coordinator of the group's first
 * tab, found through a map of live controllers, so that one coordinator sees the whole burst. The
 * group is held weakly, so its destruction between two requests is noticed even if a new group
 * takes its address.
 */
#include "base/TabGroupCloseCoordinator.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/MainThread.h"

namespace vorlix {

namespace {

std::map<WindowId, TabGroupCloseCoordinator::Controller*>& controllerOfWindow() {
  static auto* const controllers = new std::map<WindowId, TabGroupCloseCoordinator::Controller*>;
  return *controllers;
}

}  // namespace

TabGroupCloseCoordinator::Controller::Controller(WindowId window) : window_(window) {
  assertMainThread("TabGroupCloseCoordinator::Controller");
  controllerOfWindow()[window] = this;
}

TabGroupCloseCoordinator::Controller::~Controller() {
  const auto found = controllerOfWindow().find(window_);
  // A newer controller may have taken over the window's entry; that one must stay.
  if (found != controllerOfWindow().end() && found->second == this) controllerOfWindow().erase(found);
}

TabGroupCloseCoordinator::Controller* TabGroupCloseCoordinator::Controller::of(WindowId window) {
  const auto found = controllerOfWindow().find(window);
  return found == controllerOfWindow().end() ? nullptr : found->second;
}

TabGroupCloseCoordinator::TabGroupCloseCoordinator(MainQueue& queue) : queue_(queue) {}

// Also cancels the timer, whose callback holds `this`.
TabGroupCloseCoordinator::~TabGroupCloseCoordinator() { finish(CloseScope::tab); }

void TabGroupCloseCoordinator::requestClose(WindowId window, Decision decide) {
  assertMainThread("TabGroupCloseCoordinator::requestClose");
  const TabGroup* group = TabGroup::of(window);
  if (group == nullptr) {
    decide(CloseScope::window);
    return;
  }
  if (!group->windows().empty()) {
    if (Controller* first = Controller::of(group->windows().front())) {
      TabGroupCloseCoordinator& collector = first->tabGroupCloseCoordinator();
      if (&collector != this) {
        collector.requestClose(window, std::move(decide));
        return;
      }
    }
  }
  if (tabGroup_.expired()) {
    // Requests still waiting for a group that is gone are decided first.
    if (debounceTimer_) finish(CloseScope::tab);
    tabGroup_ = group->weak();
  }
  // Each request restarts the wait: requests at 0 and 80 ms are answered at 180 ms unless all tabs
  // have asked by then.
  if (debounceTimer_) queue_.cancel(std::exchange(debounceTimer_, TimerId{}));
  // A request from a second group while the first is still alive ends the collection, and both
  // sides are answered `tab`.
  if (tabGroup_.lock().get() != group) {
    decide(CloseScope::tab);
    finish(CloseScope::tab);
    return;
  }
  closeRequests_.insert_or_assign(window, std::move(decide));
  if (allTabsAsked(*group)) {
    finish(CloseScope::window);
    return;
  }
  debounceTimer_ = queue_.postAfter(debounce, [this] {
    // The timer has fired, so its id is cleared to keep `finish` from cancelling it.
    debounceTimer_ = TimerId{};
    finish(CloseScope::tab);
  });
}

void TabGroupCloseCoordinator::finish(CloseScope scope) {
  tabGroup_.reset();
  if (debounceTimer_) queue_.cancel(std::exchange(debounceTimer_, TimerId{}));
  // Taken out first: a decision may close windows and so ask again.
  const std::map<WindowId, Decision> requests = std::exchange(closeRequests_, {});
  for (const auto& [window, decide] : requests) decide(scope);
}

bool TabGroupCloseCoordinator::allTabsAsked(const TabGroup& group) const {
  const std::vector<WindowId>& windows = group.windows();
  // Equal size plus containment means the same set; a window that asked and has since left the
  // group makes the sizes differ.
  return closeRequests_.size() == windows.size() &&
         std::ranges::all_of(windows, [this](WindowId window) { return closeRequests_.contains(window); });
}

}  // namespace vorlix
