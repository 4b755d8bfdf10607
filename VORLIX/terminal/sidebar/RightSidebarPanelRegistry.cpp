/*
 * Keeps the makers of the sidebar panels and calls them on request. Most tabs have a slot in an
 * array indexed by the tab's value; agent and browser go through their own providers, which take
 * different arguments. A missing maker gives a null model.
 */
#include "terminal/sidebar/RightSidebarPanelRegistry.h"

#include "base/Logger.h"

namespace vorlix {

RightSidebarPanelRegistry& RightSidebarPanelRegistry::shared() {
  // Allocated once and never destroyed, so it stays usable while other statics are torn down at
  // exit.
  static RightSidebarPanelRegistry* const registry = new RightSidebarPanelRegistry();
  return *registry;
}

void RightSidebarPanelRegistry::registerPanel(RightSidebarTab tab, PanelFactory factory) {
  if (tab == RightSidebarTab::agent || tab == RightSidebarTab::browser) {
    Logger{"sidebar"}.fault("the {} panel is made by its provider", tab.rawValue());
    return;
  }
  // A later registration for the same tab replaces the earlier one.
  factories_[tab.value()] = std::move(factory);
}

bool RightSidebarPanelRegistry::isRegistered(RightSidebarTab tab) const {
  switch (tab.value()) {
    case RightSidebarTab::agent:
      return static_cast<bool>(agent_provider_);
    case RightSidebarTab::browser:
      return static_cast<bool>(browser_provider_);
    default:
      return static_cast<bool>(factories_[tab.value()]);
  }
}

std::shared_ptr<SidebarVMBase> RightSidebarPanelRegistry::makePanel(RightSidebarTab tab,
                                                                    const PanelContext& context) const {
  // For agent and browser this slot stays empty, as registerPanel refuses them, so the result is
  // null.
  const PanelFactory& factory = factories_[tab.value()];
  return factory ? factory(context) : nullptr;
}

std::shared_ptr<AgentSidebarViewModel> RightSidebarPanelRegistry::makeAgent(std::optional<UUID> projectId) const {
  return agent_provider_ ? agent_provider_(projectId) : nullptr;
}

std::shared_ptr<SidebarVMBase> RightSidebarPanelRegistry::makeBrowser(const BrowserScope& scope) const {
  return browser_provider_ ? browser_provider_(scope) : nullptr;
}

}  // namespace vorlix
