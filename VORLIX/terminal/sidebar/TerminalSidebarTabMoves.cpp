// Reordering the window's tabs by dropping a row between two others.

#include <algorithm>
#include <optional>
#include <vector>

#include "base/TabGroup.h"
#include "platform/WindowSystem.h"
#include "terminal/sidebar/TerminalSidebarViewModel.h"

namespace vorlix {

// The source is a tab index, the destination a gap among the displayed rows. With a filter on,
// those rows are part of the group, so the move is anchored to a neighbouring window instead of a
// group position. A source that is not displayed falls back to group positions.
void TerminalSidebarViewModel::moveTab(std::size_t source, std::size_t destination) {
  PlatformWindow* const window = tabWindow(source);
  if (window == nullptr) return;
  TabGroup* const group = window->tabGroup();
  if (group == nullptr) return;
  const std::vector<DisplayedTab> shown = displayedTabs.get();
  const auto found = std::ranges::find_if(shown, [&](const DisplayedTab& pair) { return pair.index == source; });
  if (found == shown.end()) return moveTabToGroupPosition(source, destination);
  const auto place = static_cast<std::size_t>(found - shown.begin());
  // Dropping below itself leaves one place fewer above the drop.
  const std::size_t effective = place < destination ? destination - 1 : destination;
  // Both gaps next to the row end here: for the row at place 1, destinations 1 and 2 both give 1.
  if (effective == place) return;
  std::vector<DisplayedTab> others = shown;
  others.erase(others.begin() + static_cast<std::ptrdiff_t>(place));
  // A lone displayed row has no neighbour to anchor to, so the drop is turned into a group
  // position. Destinations 0 and 1 have already returned above.
  if (others.empty()) return moveTabWindow(*window, *group, destination > 0 ? destination - 1 : 0);
  // With rows A, B, C and A dropped at gap 3, effective is 2 and two rows remain, so A goes after
  // C, the last one. At gap 2, effective is 1 and A goes in front of C.
  const bool before = effective < others.size();
  PlatformWindow* const target = tabWindow(before ? others[effective].index : others.back().index);
  if (target == nullptr) return;
  moveTabWindowBeside(*window, *group, *target, before ? TabOrdering::below : TabOrdering::above);
}

void TerminalSidebarViewModel::moveTabToGroupPosition(std::size_t source, std::size_t destination) {
  PlatformWindow* const window = tabWindow(source);
  if (window == nullptr) return;
  TabGroup* const group = window->tabGroup();
  if (group == nullptr) return;
  const std::size_t target = source < destination ? destination - 1 : destination;
  if (target == source) return;
  moveTabWindow(*window, *group, target);
}

// The position counts the tabs left after the window is taken out; one past the end means after
// the last. Key state and selection are read first because removal can change both.
void TerminalSidebarViewModel::moveTabWindow(PlatformWindow& window, TabGroup& group, std::size_t position) {
  const bool wasKey = window.isKey();
  const WindowId selected = group.selectedWindow();
  // Removing the window may end the group, so the reference is used again just after this check.
  const std::weak_ptr<const TabGroup> alive = group.weak();
  window.removeFromTabGroup();
  const std::vector<WindowId> remaining = alive.expired() ? std::vector<WindowId>{} : group.windows();
  if (remaining.empty()) return window.makeKeyAndOrderFront();
  const bool before = position < remaining.size();
  PlatformWindow* const target = WindowSystem::shared().window(before ? remaining[position] : remaining.back());
  if (target == nullptr) return window.makeKeyAndOrderFront();
  placeMovedWindow(window, group, *target, before ? TabOrdering::below : TabOrdering::above, wasKey, selected);
}

void TerminalSidebarViewModel::moveTabWindowBeside(PlatformWindow& window, TabGroup& group, PlatformWindow& target,
                                                   TabOrdering ordering) {
  const bool wasKey = window.isKey();
  const WindowId selected = group.selectedWindow();
  const std::weak_ptr<const TabGroup> alive = group.weak();
  window.removeFromTabGroup();
  if (alive.expired() || group.windows().empty()) return window.makeKeyAndOrderFront();
  placeMovedWindow(window, group, target, ordering, wasKey, selected);
}

void TerminalSidebarViewModel::placeMovedWindow(PlatformWindow& window, TabGroup& group, PlatformWindow& target,
                                                TabOrdering ordering, bool wasKey,
                                                std::optional<WindowId> previouslySelected) {
  const std::weak_ptr<const TabGroup> alive = group.weak();
  // If the target refuses the window, it is tried at the end of the group, and failing that it is
  // shown on its own, so the tab does not vanish from view.
  if (!target.addTabbedWindow(window, ordering)) {
    PlatformWindow* const last =
        alive.expired() || group.windows().empty() ? nullptr : WindowSystem::shared().window(group.windows().back());
    if (last == nullptr || last == &window || !last->addTabbedWindow(window, TabOrdering::above)) {
      window.makeKeyAndOrderFront();
    }
  }
  // A moved key window is made key again. Otherwise the tab that was selected before gets its
  // place back, unless that is the moved window itself.
  if (wasKey) {
    window.makeKey();
  } else if (previouslySelected && *previouslySelected != window.id()) {
    if (PlatformWindow* const shown = WindowSystem::shared().window(*previouslySelected)) shown->makeKey();
  }
  refresh();
}

}  // namespace vorlix
