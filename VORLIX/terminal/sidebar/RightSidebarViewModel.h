#pragma once

// The model of a terminal window's right sidebar: the selected tab,
// remembered across windows and launches and switched by focus requests
// to every window at once; the window's agent panel; the browser panel of
// the window's scope; and each other panel's model, made from the registry
// the first time the panel is shown and kept from then on. Every model
// reachable from here shares its host window. Main thread.

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Defaults.h"
#include "base/MainQueue.h"
#include "base/NotificationCenter.h"
#include "base/Published.h"
#include "base/Subscriptions.h"
#include "base/UUID.h"
#include "terminal/agents/AgentSidebarViewModel.h"
#include "terminal/sidebar/RightSidebarPanelRegistry.h"
#include "terminal/sidebar/RightSidebarTab.h"
#include "terminal/sidebar/SidebarVMBase.h"
#include "terminal/windows/BrowserScope.h"

namespace vorlix {

class RightSidebarViewModel : public SidebarVMBase {
 public:
  static constexpr std::string_view selectedTabKey = "vorlix.rightSidebar.selectedTab";
  // User info "tab": a tab's raw value.
  static constexpr std::string_view focusNotification = "vorlix.onboarding.tour.focusRightSidebar";

  // What the model reads and writes outside itself.
  struct Services {
    const RightSidebarPanelRegistry& registry = RightSidebarPanelRegistry::shared();
    Defaults& defaults = Defaults::standard();
    NotificationCenter& center = NotificationCenter::shared();
    MainQueue& queue = MainQueue::shared();
  };

  RightSidebarViewModel(Key key, std::optional<UUID> projectId, const BrowserScope& scope, Services services);
  RightSidebarViewModel(Key key, std::optional<UUID> projectId, const BrowserScope& scope)
      : RightSidebarViewModel(key, projectId, scope, Services{}) {}

  // Every assignment is stored, the same tab again too.
  void setSelectedTab(RightSidebarTab tab);
  const Published<RightSidebarTab>& selectedTab() const { return selected_tab_; }
  // For views that follow the selection.
  Signal<const RightSidebarTab&>& selectedTabChanged() { return selected_tab_.changed; }
  // The selected tab when something makes its panel; else the first such
  // tab of the strip, then of the More menu; none when nothing is there.
  std::optional<RightSidebarTab> shownTab() const;
  // Whether something makes the tab's panel.
  bool offers(RightSidebarTab tab) const { return services_.registry.isRegistered(tab); }

  // None without an agent provider.
  AgentSidebarViewModel* agentViewModel() const { return agent_view_model_.get(); }
  // None without a browser provider.
  const Published<std::shared_ptr<SidebarVMBase>>& browserViewModel() const { return browser_view_model_; }
  Signal<const std::shared_ptr<SidebarVMBase>&>& browserViewModelChanged() { return browser_view_model_.changed; }

  // The panel's model, made on the first call; none for a tab nothing makes
  // and for the agent, browser and plug-ins tabs, which are not made here.
  SidebarVMBase* panelViewModel(RightSidebarTab tab);
  SidebarVMBase* promptsViewModel() { return panelViewModel(RightSidebarTab::prompts); }
  SidebarVMBase* jobsViewModel() { return panelViewModel(RightSidebarTab::jobs); }
  SidebarVMBase* queueViewModel() { return panelViewModel(RightSidebarTab::queue); }
  SidebarVMBase* connectionsViewModel() { return panelViewModel(RightSidebarTab::connections); }
  SidebarVMBase* fileBrowserViewModel() { return panelViewModel(RightSidebarTab::files); }
  SidebarVMBase* notesViewModel() { return panelViewModel(RightSidebarTab::notes); }
  SidebarVMBase* chatViewModel() { return panelViewModel(RightSidebarTab::chat); }
  SidebarVMBase* kanbanViewModel() { return panelViewModel(RightSidebarTab::kanban); }
  SidebarVMBase* reviewViewModel() { return panelViewModel(RightSidebarTab::review); }
  SidebarVMBase* workflowsViewModel() { return panelViewModel(RightSidebarTab::workflows); }
  SidebarVMBase* localLlmViewModel() { return panelViewModel(RightSidebarTab::localLlm); }
  SidebarVMBase* activityViewModel() { return panelViewModel(RightSidebarTab::activity); }
  SidebarVMBase* helpViewModel() { return panelViewModel(RightSidebarTab::help); }
  SidebarVMBase* simulatorsViewModel() { return panelViewModel(RightSidebarTab::devices); }
  SidebarVMBase* dockerViewModel() { return panelViewModel(RightSidebarTab::docker); }
  SidebarVMBase* accessKeysViewModel() { return panelViewModel(RightSidebarTab::accessKeys); }

  // A new window goes to the agent, then every cached browser model, then
  // every panel made, in tab order; the same window again does nothing.
  void setHostWindow(PlatformWindow* window) override;

  // Moves the window's agent to the project.
  void applyProjectScope(std::optional<UUID> projectId);
  // Makes the chat current in the agent panel, first moving the agent to
  // the chat's own project when the index places it in another.
  void openAgentSession(const UUID& sessionId);

 private:
  static RightSidebarTab restoredTab(const Defaults& defaults);
  void handleFocusRequest(const Notification& notification);
  AgentManager* agentManagerIfAny() const;
  // The agent, or none after logging its absence once.
  AgentManager* agentManager();

  Services services_;
  Published<RightSidebarTab> selected_tab_;
  std::shared_ptr<AgentSidebarViewModel> agent_view_model_;
  Published<std::shared_ptr<SidebarVMBase>> browser_view_model_;
  // Least recently used first; holds the current scope's model too.
  std::vector<std::pair<BrowserScope, std::shared_ptr<SidebarVMBase>>> browser_cache_;
  std::array<std::shared_ptr<SidebarVMBase>, RightSidebarTab::accessKeys + 1> panels_;
  Subscriptions tour_focus_observer_;
  bool logged_missing_agent_ = false;
};

}  // namespace vorlix
