// The core's requests to move the selected tab, select another, reset the
// window's size and toggle fullscreen.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "base/FullscreenMode.h"
#include "base/Logger.h"
#include "bridge/ActionNames.h"
#include "bridge/BridgeTypes.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/WindowSystem.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

const Logger fullscreen_log{"nimbrel"};

// The tab index a move by `amount` from `index` of `count` tabs lands on:
// it stops at the first and the last tab.
std::size_t movedIndex(std::size_t index, std::size_t count, std::int64_t amount) {
  if (amount < 0) return index - std::min<std::size_t>(static_cast<std::size_t>(-amount), index);
  return index + std::min<std::size_t>(static_cast<std::size_t>(amount), count - 1 - index);
}

// The index `target` of the core's go-to-tab selects among `count` tabs
// with `selected` shown; none for a value that selects nothing.
std::optional<std::size_t> gotoIndex(std::int32_t target, std::size_t count, std::optional<std::size_t> selected) {
  if (target >= 1) return std::min<std::size_t>(static_cast<std::size_t>(target) - 1, count - 1);
  if (!selected) return std::nullopt;
  switch (target) {
    case NIMBREL_GOTO_TAB_PREVIOUS:
      return *selected == 0 ? count - 1 : *selected - 1;
    case NIMBREL_GOTO_TAB_NEXT:
      return *selected == count - 1 ? 0 : *selected + 1;
    case NIMBREL_GOTO_TAB_LAST:
      return count - 1;
    default:
      return std::nullopt;
  }
}

}  // namespace

void TerminalController::observeTabRequests() {
  using Handler = void (TerminalController::*)(const Notification&);
  const std::pair<std::string_view, Handler> rows[] = {
      {Notifications::moveTab, &TerminalController::onMoveTabWithNotification},
      {Notifications::gotoTab, &TerminalController::onGotoTabWithNotification},
      {Notifications::resetWindowSize, &TerminalController::onResetWindowSizeWithNotification},
      {Notifications::toggleFullscreen, &TerminalController::onToggleFullscreenWithNotification},
  };
  for (const auto& [name, handler] : rows) {
    notifications.observe(name, nullptr, [this, handler](const Notification& note) { (this->*handler)(note); });
  }
}

void TerminalController::onMoveTabWithNotification(const Notification& note) {
  if (window() == nullptr || focusedSurface() == nullptr || note.sender != focusedSurface().get()) return;
  const std::optional<Action::MoveTab> move = note.userInfo.get<Action::MoveTab>(Notifications::moveTab);
  if (!move || move->amount == 0) return;
  const TabGroup* const group = window()->tabGroup();
  if (group == nullptr || group->windows().empty()) return;
  const std::optional<std::size_t> index = group->index(group->selectedWindow());
  if (!index) return;
  const std::size_t target = movedIndex(*index, group->windows().size(), move->amount);
  if (target == *index) return;
  PlatformWindow* const selected = WindowSystem::shared().window(group->selectedWindow());
  PlatformWindow* const anchor = WindowSystem::shared().window(group->windows()[target]);
  if (selected == nullptr || anchor == nullptr) return;
  if (!anchor->moveTabbedWindow(*selected, move->amount < 0 ? TabOrdering::below : TabOrdering::above)) return;
  selected->makeKeyAndOrderFront();
}

void TerminalController::onGotoTabWithNotification(const Notification& note) {
  if (window() == nullptr || focusedSurface() == nullptr || note.sender != focusedSurface().get()) return;
  const std::optional<std::int32_t> target = note.userInfo.get<std::int32_t>(Notifications::gotoTab);
  const TabGroup* const group = window()->tabGroup();
  if (!target || group == nullptr || group->windows().empty()) return;
  const std::optional<std::size_t> index =
      gotoIndex(*target, group->windows().size(), group->index(group->selectedWindow()));
  if (!index) return;
  if (PlatformWindow* const tab = WindowSystem::shared().window(group->windows()[*index])) tab->makeKeyAndOrderFront();
}

void TerminalController::onResetWindowSizeWithNotification(const Notification& note) {
  for (const std::shared_ptr<SurfaceViewModel>& pane : surfaceTree.get()) {
    if (pane.get() == note.sender) return returnToDefaultSize();
  }
}

void TerminalController::onToggleFullscreenWithNotification(const Notification& note) {
  if (focusedSurface() == nullptr || note.sender != focusedSurface().get()) return;
  const std::optional<FullscreenMode> mode = note.userInfo.get<FullscreenMode>(Notifications::toggleFullscreen);
  if (!mode) {
    fullscreen_log.error("no fullscreen mode specified or invalid mode, doing nothing");
    return;
  }
  toggleFullscreen(*mode);
}

}  // namespace vorlix
