#pragma once

// One pane-activity summary per window controller, made on first lookup.
// An entry whose controller closed stays until a lookup misses, which drops
// every such entry; a new controller at a reused address gets a new
// activity. Installed as the tab activity, it gives the window titles
// their agent state and follows each tree and focus change. Main thread.

#include <map>
#include <memory>

#include "terminal/runtime/TabPaneActivity.h"
#include "terminal/windows/TabActivity.h"

namespace vorlix {

class BaseTerminalController;

class TabPaneActivityRegistry final : public TabActivity {
 public:
  static TabPaneActivityRegistry& shared();

  // The controller's activity; a new one is recomputed before it is given.
  std::shared_ptr<TabPaneActivity> activity(const std::shared_ptr<BaseTerminalController>& controller);

  // Idle until the tab's activity is made.
  AgentActivityState agentState(const BaseTerminalController& tab) const override;
  Connection observeAgentState(const BaseTerminalController& tab,
                               std::function<void(AgentActivityState)> observer) override;
  void recompute(const BaseTerminalController& tab) override;

 private:
  struct Entry {
    std::weak_ptr<BaseTerminalController> controller;
    std::shared_ptr<TabPaneActivity> activity;
  };

  // None for a controller no shared owner holds.
  std::shared_ptr<TabPaneActivity> activityOf(const BaseTerminalController& tab);

  std::map<const BaseTerminalController*, Entry> entries_;
};

}  // namespace vorlix
