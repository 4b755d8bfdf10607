/*
 * Stores the functions that make the sidebar's views and calls them on request, giving null where
 * none is registered. Panel views sit in an array indexed by the tab's value, while the agent and
 * plug-ins views have members of their own. Registering again replaces the earlier function.
 */
#include "ui/terminal/sidebar/RightSidebarViewRegistry.h"

#include "base/Logger.h"

namespace vorlix::ui {

namespace {

std::unique_ptr<QWidget> made(const RightSidebarViewRegistry::View& view) { return view ? view() : nullptr; }

}  // namespace

RightSidebarViewRegistry& RightSidebarViewRegistry::shared() {
  // Never deleted, so the registered functions are not destroyed during static teardown at exit.
  static RightSidebarViewRegistry* const registry = new RightSidebarViewRegistry();
  return *registry;
}

void RightSidebarViewRegistry::registerPanelView(RightSidebarTab tab, PanelView view) {
  if (tab == RightSidebarTab::agent || tab == RightSidebarTab::plugins) {
    Logger{"sidebar"}.fault("the {} panel has a view of its own", tab.rawValue());
    return;
  }
  panel_views_[tab.value()] = std::move(view);
}

bool RightSidebarViewRegistry::hasView(RightSidebarTab tab) const {
  switch (tab.value()) {
    case RightSidebarTab::agent:
      return static_cast<bool>(agent_view_);
    case RightSidebarTab::plugins:
      return static_cast<bool>(plugins_view_);
    default:
      return static_cast<bool>(panel_views_[tab.value()]);
  }
}

std::unique_ptr<QWidget> RightSidebarViewRegistry::makePanelView(RightSidebarTab tab, SidebarVMBase* model) const {
  if (tab == RightSidebarTab::plugins) return made(plugins_view_);
  // The agent tab's entry stays empty because registration refuses it, so asking for that tab here
  // gives null.
  const PanelView& view = panel_views_[tab.value()];
  return view && model != nullptr ? view(*model) : nullptr;
}

std::unique_ptr<QWidget> RightSidebarViewRegistry::makeAgentView(AgentSidebarViewModel& model) const {
  return agent_view_ ? agent_view_(model) : nullptr;
}

std::unique_ptr<QWidget> RightSidebarViewRegistry::makeDictationButton() const { return made(dictation_button_); }

std::unique_ptr<QWidget> RightSidebarViewRegistry::makePluginStatusStrip() const {
  return made(plugin_status_strip_);
}

void RightSidebarViewRegistry::startPluginsIfAllowed() {
  // Without a check the plug-ins are allowed. A refusal leaves plugins_started_ unset, so a later
  // call can still start them.
  if (optional_subsystem_check_ && !optional_subsystem_check_("plugins")) return;
  if (plugins_started_ || !plugin_bootstrap_) return;
  // Set before the call, so a bootstrap that comes back here does not run twice.
  plugins_started_ = true;
  plugin_bootstrap_();
}

void RightSidebarViewRegistry::registerBrowserSidebar(PlatformWindow& window, RightSidebarViewModel& sidebar) const {
  if (browser_sidebar_registration_) browser_sidebar_registration_(window, sidebar);
}

}  // namespace vorlix::ui
