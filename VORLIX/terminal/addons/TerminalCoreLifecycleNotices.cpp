/*
 * Answers an observed notice by posting another one later from the main queue, and starts the
 * automatic shell integration offer for a window. The old source line is migrated before the
 * snooze is considered, so a snoozed user gets that too.
 */
#include "terminal/addons/TerminalCoreLifecycleNotices.h"

#include <optional>

#include "base/Task.h"
#include "platform/WindowSystem.h"

namespace vorlix {

TerminalCoreLifecycleNotices& TerminalCoreLifecycleNotices::shared() {
  // Never deleted, so the pointer handed to install stays valid until the process ends.
  static TerminalCoreLifecycleNotices* const lifecycle = [] {
    auto* const made = new TerminalCoreLifecycleNotices(ShellIntegrationInstaller::shared(),
                                                        NotificationCenter::shared(), MainQueue::shared());
    TerminalCoreLifecycle::install(made);
    return made;
  }();
  return *lifecycle;
}

TerminalCoreLifecycleNotices::TerminalCoreLifecycleNotices(ShellIntegrationInstaller& installer,
                                                           NotificationCenter& center, MainQueue& queue)
    : installer_(installer), queue_(queue), notifications_(center) {
  notifications_.observe(relayedNotice, nullptr, [this](const Notification&) {
    queue_.post([&center = notifications_.center()] { center.post(relayNotice); });
  });
}

void TerminalCoreLifecycleNotices::maybePromptShellIntegration(PlatformWindow& window) {
  if (did_prompt_shell_integration_) return;
  if (const std::optional<ShellIntegrationInstaller::Shell> shell = installer_.detectShell()) {
    installer_.migrateLegacyLine(*shell);
  }
  const std::optional<ShellIntegrationInstaller::Shell> shell = installer_.detectShell();
  if (!shell || installer_.isInstalled(*shell) || installer_.isSnoozed()) return;
  // Set only once an offer is queued: a snoozed or installed shell is checked again next time.
  did_prompt_shell_integration_ = true;
  queue_.post([&installer = installer_, id = window.id()] { static_cast<void>(spawn(installer.offer(id))); });
}

}  // namespace vorlix
