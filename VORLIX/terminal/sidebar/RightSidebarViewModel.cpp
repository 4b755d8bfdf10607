/*
 * Runs one window's right sidebar: it restores the selected tab, makes panel models on demand, and
 * passes the host window and the project on to the models it holds. The constructor makes the
 * agent and browser models before it starts observing focus requests, so a handler finds them in
 * place. A focus request ends in setSelectedTab, which writes the tab that restoredTab reads for
 * the next model. Project and session calls go through agentManager, which yields null when the
 * registry made no agent.
 */
#include "terminal/sidebar/RightSidebarViewModel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/Logger.h"
#include "terminal/agents/AgentSessionIndex.h"

namespace vorlix {

namespace {

constexpr Logger sidebar_log{"sidebar"};

}  // namespace

RightSidebarViewModel::RightSidebarViewModel(Key key, std::optional<UUID> projectId, const BrowserScope& scope,
                                             Services services)
    : SidebarVMBase(key),
      services_(services),
      selected_tab_(restoredTab(services.defaults)),
      agent_view_model_(services.registry.makeAgent(projectId)),
      browser_view_model_(services.registry.makeBrowser(scope)),
      tour_focus_observer_(services.center) {
  // The same model also goes into the cache, because setHostWindow reaches browsers through it. A
  // null one is left out, so that loop needs no check.
  if (browser_view_model_.get() != nullptr) browser_cache_.emplace_back(scope, browser_view_model_.get());
  tour_focus_observer_.observe(focusNotification, nullptr,
                               [this](const Notification& notification) { handleFocusRequest(notification); });
}

RightSidebarTab RightSidebarViewModel::restoredTab(const Defaults& defaults) {
  const std::optional<std::string> stored = defaults.stringValue(selectedTabKey);
  // No value and a string that names no tab both end at the agent tab.
  return (stored ? RightSidebarTab::fromRaw(*stored) : std::nullopt).value_or(RightSidebarTab::agent);
}

void RightSidebarViewModel::setSelectedTab(RightSidebarTab tab) {
  // Emitted while selected_tab_ still holds the old tab, and skipped when the tab stays the same.
  if (tab != selected_tab_.get()) objectChanged.emit();
  selected_tab_.set(tab);
  services_.defaults.set(std::string(selectedTabKey), tab.rawValue());
}

std::optional<RightSidebarTab> RightSidebarViewModel::shownTab() const {
  const RightSidebarPanelRegistry& registry = services_.registry;
  if (registry.isRegistered(selected_tab_.get())) return selected_tab_.get();
  for (const auto list : {RightSidebarTab::stripTabs(), RightSidebarTab::moreMenuTabs()}) {
    const auto found = std::ranges::find_if(list, [&](RightSidebarTab tab) { return registry.isRegistered(tab); });
    if (found != list.end()) return *found;
  }
  return std::nullopt;
}

void RightSidebarViewModel::handleFocusRequest(const Notification& notification) {
  // Read out now, because the notification is just a reference and the task runs after this call.
  const std::optional<std::string> raw = notification.userInfo.get<std::string>("tab");
  // Handled on a later turn, by a model that may be gone by then.
  services_.queue.post([weak = weak_from_this(), raw] {
    const std::optional<RightSidebarTab> tab = raw ? RightSidebarTab::fromRaw(*raw) : std::nullopt;
    if (!tab) return;
    if (const auto self = std::static_pointer_cast<RightSidebarViewModel>(weak.lock())) self->setSelectedTab(*tab);
  });
}

SidebarVMBase* RightSidebarViewModel::panelViewModel(RightSidebarTab tab) {
  // The agent and browser models are made with this one; the plug-ins
  // panel's view makes its own.
  if (tab == RightSidebarTab::agent || tab == RightSidebarTab::browser || tab == RightSidebarTab::plugins) {
    return nullptr;
  }
  // A reference to the slot, so the assignment below keeps the model. A null result leaves the
  // slot empty, and the next call asks the registry again.
  std::shared_ptr<SidebarVMBase>& panel = panels_[tab.value()];
  if (panel == nullptr) {
    // Uses agentManagerIfAny, so making a panel without an agent logs nothing.
    const RightSidebarPanelRegistry::PanelContext context{hostWindow(), agentManagerIfAny()};
    panel = services_.registry.makePanel(tab, context);
    if (panel != nullptr) panel->setHostWindow(hostWindow());
  }
  return panel.get();
}

void RightSidebarViewModel::setHostWindow(PlatformWindow* window) {
  if (window == hostWindow()) return;
  SidebarVMBase::setHostWindow(window);
  if (agent_view_model_ != nullptr) agent_view_model_->setHostWindow(window);
  for (const auto& [scope, browser] : browser_cache_) browser->setHostWindow(window);
  // The panels in the order of their tabs.
  for (const std::shared_ptr<SidebarVMBase>& panel : panels_) {
    if (panel != nullptr) panel->setHostWindow(window);
  }
}

AgentManager* RightSidebarViewModel::agentManagerIfAny() const {
  return agent_view_model_ != nullptr ? &agent_view_model_->manager() : nullptr;
}

AgentManager* RightSidebarViewModel::agentManager() {
  if (AgentManager* const manager = agentManagerIfAny()) return manager;
  // exchange returns the old flag, so the first miss logs and later ones on this model stay quiet.
  if (!std::exchange(logged_missing_agent_, true)) sidebar_log.notice("agent panel unavailable");
  return nullptr;
}

void RightSidebarViewModel::applyProjectScope(std::optional<UUID> projectId) {
  if (AgentManager* const manager = agentManager()) manager->setProjectId(projectId);
}

void RightSidebarViewModel::openAgentSession(const UUID& sessionId) {
  AgentManager* const manager = agentManager();
  if (manager == nullptr) return;
  if (const AgentSessionIndex* const sessions = AgentSessionIndex::shared()) {
    const std::vector<AgentSessionIndexEntry> index = sessions->index();
    const auto found = std::ranges::find(index, sessionId, &AgentSessionIndexEntry::id);
    // The first entry with the id decides the project; an id the index lacks leaves the agent
    // where it is.
    if (found != index.end() && found->projectId != manager->projectId()) manager->setProjectId(found->projectId);
  }
  manager->switchToSession(sessionId, false);
}

}  // namespace vorlix
