/*
 * Keeps the host window as an id and looks it up on each use, so a closed window reads as none.
 * Errors and project bindings both start from that lookup.
 */
#include "terminal/sidebar/SidebarVMBase.h"

#include "base/Interaction.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {

PlatformWindow* SidebarVMBase::hostWindow() const {
  return host_window_ ? WindowSystem::shared().window(*host_window_) : nullptr;
}

void SidebarVMBase::setHostWindow(PlatformWindow* window) {
  host_window_ = window != nullptr ? std::optional<WindowId>(window->id()) : std::nullopt;
}

// The window is looked up during the call, not when the returned task runs.
Task<void> SidebarVMBase::presentError(std::string message) const {
  const PlatformWindow* const window = hostWindow();
  const std::optional<WindowId> sheetOn = window != nullptr ? std::optional<WindowId>(window->id()) : std::nullopt;
  return Interaction::shared().warning(errorTitle(), std::move(message), sheetOn);
}

void SidebarVMBase::bindProjectScope(bool deliverCurrent, ProjectHandler handler) {
  // Dropped before the early returns, so a window without a terminal controller leaves the model
  // unbound.
  projectScopeCancellable.reset();
  const PlatformWindow* const window = hostWindow();
  if (window == nullptr) return;
  // The cast gives null both for no controller and for one of another type.
  auto* const controller = dynamic_cast<TerminalController*>(BaseTerminalController::controllerOf(*window));
  if (controller == nullptr) return;
  WindowProjectScope& scope = controller->projectScope();
  // Must come before the subscription, which moves `handler` away.
  if (deliverCurrent) handler(scope.projectId.get());
  // The scope announces every assignment; the panel hears only changes.
  auto last = std::make_shared<std::optional<std::optional<UUID>>>();
  // `last` is shared so that the const lambda can update it and its copies see the same value.
  projectScopeCancellable =
      scope.projectId.subscribe([last, handler = std::move(handler)](const std::optional<UUID>& projectId) {
        if (*last == projectId) return;
        *last = projectId;
        handler(projectId);
      });
}

}  // namespace vorlix
