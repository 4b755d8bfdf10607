#include "terminal/runtime/TabPaneActivityRegistry.h"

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
  if (found != entries_.end() && found->second.controller.lock() == controller) return found->second.activity;

  std::erase_if(entries_, [](const auto& entry) { return entry.second.controller.expired(); });
  auto activity = std::make_shared<TabPaneActivity>(controller);
  entries_[controller.get()] = {controller, activity};
  activity->recompute();
  return activity;
}

}  // namespace vorlix
