#pragma once

// What makes the models of a window's right-sidebar panels, filled by the
// subsystems as they land: one factory per tab, the agent provider (the
// window's agent manager and the agent panel's model) and the browser
// provider. A tab nothing makes is not offered and gets no model. Main
// thread.

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "base/UUID.h"
#include "platform/WindowSystem.h"
#include "terminal/agents/AgentManager.h"
#include "terminal/agents/AgentSidebarViewModel.h"
#include "terminal/sidebar/RightSidebarTab.h"
#include "terminal/sidebar/SidebarVMBase.h"
#include "terminal/windows/BrowserScope.h"

namespace vorlix {

class RightSidebarPanelRegistry {
 public:
  // What a panel's model is made with.
  struct PanelContext {
    PlatformWindow* hostWindow = nullptr;
    // None while the window has no agent.
    AgentManager* agentManager = nullptr;
  };
  using PanelFactory = std::function<std::shared_ptr<SidebarVMBase>(const PanelContext&)>;
  using AgentProvider = std::function<std::shared_ptr<AgentSidebarViewModel>(std::optional<UUID> projectId)>;
  using BrowserProvider = std::function<std::shared_ptr<SidebarVMBase>(const BrowserScope& scope)>;

  // The application's, filled at start-up.
  static RightSidebarPanelRegistry& shared();

  // The agent and browser tabs are made by their providers, not by a factory.
  void registerPanel(RightSidebarTab tab, PanelFactory factory);
  void registerAgentProvider(AgentProvider provider) { agent_provider_ = std::move(provider); }
  void registerBrowserProvider(BrowserProvider provider) { browser_provider_ = std::move(provider); }

  bool isRegistered(RightSidebarTab tab) const;

  // None for a tab nothing makes.
  std::shared_ptr<SidebarVMBase> makePanel(RightSidebarTab tab, const PanelContext& context) const;
  std::shared_ptr<AgentSidebarViewModel> makeAgent(std::optional<UUID> projectId) const;
  std::shared_ptr<SidebarVMBase> makeBrowser(const BrowserScope& scope) const;

 private:
  std::array<PanelFactory, RightSidebarTab::accessKeys + 1> factories_;
  AgentProvider agent_provider_;
  BrowserProvider browser_provider_;
};

}  // namespace vorlix
