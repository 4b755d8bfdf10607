/*
 * Resolves a tab's id to its window and that window's controller afresh on each call and keeps
 * nothing in between; without a terminal controller a rename is refused and edits and prompts do
 * nothing, while the title falls back to the window's own.
 */
#include "terminal/windows/TabTitleEditing.h"

#include <memory>
#include <optional>

#include "bridge/FocusHandOver.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/WindowSystem.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix::TabTitleEditing {
namespace {

BaseTerminalController* controllerOf(WindowId tab) {
  const PlatformWindow* const window = WindowSystem::shared().window(tab);
  return window != nullptr ? BaseTerminalController::controllerOf(*window) : nullptr;
}

}  // namespace

bool canRenameTab(WindowId tab) { return controllerOf(tab) != nullptr; }

std::string titleForEditing(WindowId tab) {
  const BaseTerminalController* const controller = controllerOf(tab);
  // What counts is whether an override is set, not whether it has text.
  if (controller != nullptr && controller->titleOverride) return *controller->titleOverride;
  const PlatformWindow* const window = WindowSystem::shared().window(tab);
  return window != nullptr ? window->title() : std::string();
}

void applyEditedTitle(const std::string& text, WindowId tab) {
  if (const BaseTerminalController* const controller = controllerOf(tab)) {
    // An empty text must go on as no override: an empty override would come back from
    // titleForEditing in place of the window's title.
    controller->setTabTitleOverride(text.empty() ? std::nullopt : std::optional(text));
  }
}

void promptForTitle(WindowId tab) {
  if (const BaseTerminalController* const controller = controllerOf(tab)) controller->promptTabTitle();
}

void didFinishEditing(const PlatformWindow& window) {
  const BaseTerminalController* const controller = BaseTerminalController::controllerOf(window);
  // The shared pointer keeps the pane alive while the focus moves.
  const std::shared_ptr<SurfaceViewModel> pane = controller != nullptr ? controller->focusedSurface() : nullptr;
  if (pane != nullptr && pane->focusPort != nullptr) pane->focusPort->makeFirstResponder();
}

}  // namespace vorlix::TabTitleEditing
