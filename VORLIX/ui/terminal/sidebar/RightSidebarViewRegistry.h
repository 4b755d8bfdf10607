#pragma once

// What makes the views of a window's right sidebar, filled by the
// subsystems as they land, beside the registry of the panels' models: per
// tab, the panel's view over its model; the agent page; the plug-ins panel;
// and the header's and the sidebar's hooks. The sidebar shows only what is
// registered here, asks the optional-subsystem check before it starts the
// plug-ins, and starts them once. Main thread.

#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include <QtWidgets/QWidget>

#include "base/Published.h"
#include "platform/WindowSystem.h"
#include "terminal/agents/AgentSidebarViewModel.h"
#include "terminal/sidebar/RightSidebarTab.h"
#include "terminal/sidebar/SidebarVMBase.h"

namespace vorlix {
class RightSidebarViewModel;
}

namespace vorlix::ui {

class RightSidebarViewRegistry {
 public:
  // The model is the one the right-sidebar model holds for the tab: its
  // current browser model for the browser tab.
  using PanelView = std::function<std::unique_ptr<QWidget>(SidebarVMBase& model)>;
  using AgentView = std::function<std::unique_ptr<QWidget>(AgentSidebarViewModel& model)>;
  using View = std::function<std::unique_ptr<QWidget>()>;
  using OptionalSubsystemCheck = std::function<bool(std::string_view name)>;
  using BrowserSidebarRegistration = std::function<void(PlatformWindow& window, RightSidebarViewModel& sidebar)>;

  static RightSidebarViewRegistry& shared();

  // The agent and plug-ins tabs have views of their own.
  void registerPanelView(RightSidebarTab tab, PanelView view);
  void registerAgentView(AgentView view) { agent_view_ = std::move(view); }
  void registerPluginsView(View view) { plugins_view_ = std::move(view); }
  void registerDictationButton(View view) { dictation_button_ = std::move(view); }
  void registerPluginStatusStrip(View view) { plugin_status_strip_ = std::move(view); }
  // The counts the header's More menu shows, followed as they change.
  void registerChatUnreadCount(Published<int>* count) { chat_unread_ = count; }
  void registerKanbanOverdueCount(Published<int>* count) { kanban_overdue_ = count; }
  void setOptionalSubsystemCheck(OptionalSubsystemCheck check) { optional_subsystem_check_ = std::move(check); }
  void registerPluginBootstrap(std::function<void()> bootstrap) { plugin_bootstrap_ = std::move(bootstrap); }
  void registerBrowserSidebarRegistration(BrowserSidebarRegistration registration) {
    browser_sidebar_registration_ = std::move(registration);
  }

  bool hasView(RightSidebarTab tab) const;
  // Each none without a view registered.
  std::unique_ptr<QWidget> makePanelView(RightSidebarTab tab, SidebarVMBase* model) const;
  std::unique_ptr<QWidget> makeAgentView(AgentSidebarViewModel& model) const;
  std::unique_ptr<QWidget> makeDictationButton() const;
  std::unique_ptr<QWidget> makePluginStatusStrip() const;
  Published<int>* chatUnreadCount() const { return chat_unread_; }
  Published<int>* kanbanOverdueCount() const { return kanban_overdue_; }

  // Unless the check refuses "plugins", runs the bootstrap the first time
  // it is allowed to.
  void startPluginsIfAllowed();
  void registerBrowserSidebar(PlatformWindow& window, RightSidebarViewModel& sidebar) const;

 private:
  std::array<PanelView, RightSidebarTab::accessKeys + 1> panel_views_;
  AgentView agent_view_;
  View plugins_view_;
  View dictation_button_;
  View plugin_status_strip_;
  Published<int>* chat_unread_ = nullptr;
  Published<int>* kanban_overdue_ = nullptr;
  OptionalSubsystemCheck optional_subsystem_check_;
  std::function<void()> plugin_bootstrap_;
  bool plugins_started_ = false;
  BrowserSidebarRegistration browser_sidebar_registration_;
};

}  // namespace vorlix::ui
