/*
 * Keeps one activity per window controller, keyed by the controller's address, and serves the tab
 * interface from it. Lookups that may create go through activity(), which checks the entry's weak
 * pointer because an address alone does not prove identity. agentState only reads and creates
 * nothing, while observing and recomputing make the activity when it is missing.
 */
#include "terminal/runtime/TabPaneActivityRegistry.h"

#include <utility>

#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {

TabPaneActivityRegistry& TabPaneActivityRegistry::shared() {
  // Never destroyed: its activities' queued work may outlive statics.
  static TabPaneActivityRegistry* const registry = new TabPaneActivityRegistry();
  return *registry;
}

std::shared_ptr<TabPaneActivity> TabPaneActivityRegistry::activity(
    const std::shared_ptr<BaseTerminalController>& controller) {
  const auto found = entries_.find(controller.get());
  // A closed controller's weak pointer locks to null, so its entry does not match a new controller
  // at the same address.
  if (found != entries_.end() && found->second.controller.lock() == controller) return found->second.activity;

  std::erase_if(entries_, [](const auto& entry) { return entry.second.controller.expired(); });
  auto activity = std::make_shared<TabPaneActivity>(controller);
  // The activity must be owned by a shared pointer before recompute, which takes weak_from_this
  // for its callbacks. Storing it first also lets a lookup made during recompute find this one.
  entries_[controller.get()] = {controller, activity};
  activity->recompute();
  return activity;
}

std::shared_ptr<TabPaneActivity> TabPaneActivityRegistry::activityOf(const BaseTerminalController& tab) {
  // The lock yields null while the controller is still being constructed or once its last owner is
  // gone.
  const std::shared_ptr<const BaseTerminalController> owned = tab.weak_from_this().lock();
  return owned != nullptr ? activity(std::const_pointer_cast<BaseTerminalController>(owned)) : nullptr;
}

AgentActivityState TabPaneActivityRegistry::agentState(const BaseTerminalController& tab) const {
  const auto found = entries_.find(&tab);
  if (found == entries_.end() || found->second.controller.lock().get() != &tab) return AgentActivityState::idle;
  return found->second.activity->summary.get().agentState;
}

Connection TabPaneActivityRegistry::observeAgentState(const BaseTerminalController& tab,
                                                      std::function<void(AgentActivityState)> observer) {
  const std::shared_ptr<TabPaneActivity> tabActivity = activityOf(tab);
  if (tabActivity == nullptr) return {};
  return tabActivity->summary.changed.connect(
      [last = tabActivity->summary.get().agentState, observer = std::move(observer)](
          const TabPaneActivity::Summary& summary) mutable {
        if (summary.agentState == last) return;
        last = summary.agentState;
        observer(last);
      });
}

void TabPaneActivityRegistry::recompute(const BaseTerminalController& tab) {
  if (const std::shared_ptr<TabPaneActivity> tabActivity = activityOf(tab)) tabActivity->recompute();
}

}  // namespace vorlix
