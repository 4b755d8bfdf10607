/*
 * Registers factories that build recording panels when the registry asks for one. The agent and
 * browser tabs have provider calls of their own, and the loop covers the remaining tabs. Each
 * factory holds its own share of the log, so the log outlives the caller's handle.
 */
#include "terminal/testing/RecordedSidebarPanels.h"

namespace vorlix::testing {

void registerRecordedPanels(RightSidebarPanelRegistry& registry, const PanelLog& log,
                            const std::function<bool(RightSidebarTab)>& only) {
  // An empty `only` lets each tab through. It is consulted during registration alone, so no
  // factory keeps the reference.
  const auto wanted = [&only](RightSidebarTab tab) { return !only || only(tab); };
  if (wanted(RightSidebarTab::agent)) {
    registry.registerAgentProvider([log](std::optional<UUID> projectId) {
      return SidebarVMBase::make<RecordedAgentViewModel>(projectId, log);
    });
  }
  if (wanted(RightSidebarTab::browser)) {
    registry.registerBrowserProvider(
        [log](const BrowserScope&) { return SidebarVMBase::make<RecordedPanel>(std::string("browser"), log); });
  }
  for (const RightSidebarTab tab : RightSidebarTab::allCases()) {
    if (tab == RightSidebarTab::agent || tab == RightSidebarTab::browser || !wanted(tab)) continue;
    registry.registerPanel(tab, [log, tab](const RightSidebarPanelRegistry::PanelContext& context) {
      auto panel = SidebarVMBase::make<RecordedPanel>(std::string(tab.rawValue()), log);
      panel->agentManagerAtCreation = context.agentManager;
      return panel;
    });
  }
}

}  // namespace vorlix::testing
