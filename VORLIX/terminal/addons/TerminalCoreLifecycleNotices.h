#pragma once

// The application-wide side of a terminal window's life: it relays
// "vorlix.showAgentSidebar" to the sidebars as
// "vorlix.agentSidebarShouldAppear" one main-queue turn later, and, once per
// run, offers to install shell integration when a terminal window becomes
// key and the user's shell lacks it. Main thread.

#include "base/MainQueue.h"
#include "base/NotificationCenter.h"
#include "base/Subscriptions.h"
#include "terminal/addons/ShellIntegrationInstaller.h"
#include "terminal/windows/TerminalCoreLifecycle.h"

namespace vorlix {

class TerminalCoreLifecycleNotices final : public TerminalCoreLifecycle {
 public:
  static constexpr std::string_view relayedNotice = "vorlix.showAgentSidebar";
  static constexpr std::string_view relayNotice = "vorlix.agentSidebarShouldAppear";

  // Over the shared installer, centre and queue, installed as the windows'
  // lifecycle hook; made at launch and kept until the application ends.
  static TerminalCoreLifecycleNotices& shared();

  // All must outlive it.
  TerminalCoreLifecycleNotices(ShellIntegrationInstaller& installer, NotificationCenter& center, MainQueue& queue);

  // Shows the offer on `window` on the next turn of the main queue, unless
  // it was made in this run, the shell is unsupported or has the marker,
  // or the offer is snoozed.
  void maybePromptShellIntegration(PlatformWindow& window);
  bool didPromptShellIntegration() const { return did_prompt_shell_integration_; }

  void windowDidBecomeKey(PlatformWindow& window) override { maybePromptShellIntegration(window); }

 private:
  ShellIntegrationInstaller& installer_;
  MainQueue& queue_;
  bool did_prompt_shell_integration_ = false;
  NotificationBag notifications_;
};

}  // namespace vorlix
