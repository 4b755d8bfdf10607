// Which of the window's menu items are enabled, ticked and titled how, and
// the auto-answer command of the focused pane.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/FullscreenStyle.h"
#include "base/LocalizedText.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/SystemSound.h"
#include "terminal/AutoAnswerStore.h"
#include "terminal/windows/TerminalController.h"
#include "terminal/windows/WindowServices.h"

namespace vorlix {
namespace {

// `validate` may change the item's state and title, and returns whether the item is enabled.
// `action` does not own its text; the rows give it string literals, which outlive the table.
struct ValidationRow {
  std::string_view action;
  std::function<bool(const TerminalController&, MenuItem&)> validate;
};

// False without a window, a group or a place in the group. Of three tabs, the one at index 1 has a
// neighbour to the right (2 < 3), the one at index 2 has none (3 < 3 fails).
bool hasTabsToTheRight(const TerminalController& controller) {
  const TerminalWindowView* const window = controller.window();
  const TabGroup* const group = window != nullptr ? window->tabGroup() : nullptr;
  if (group == nullptr) return false;
  const std::optional<std::size_t> index = group->index(window->id());
  return index && *index + 1 < group->windows().size();
}

// Needs a window out of fullscreen, a default size to return to, and a present size that differs
// from it; otherwise the item would do nothing.
bool canReturnToDefaultSize(const TerminalController& controller) {
  const TerminalWindowView* const window = controller.window();
  if (window == nullptr || window->isFullScreen()) return false;
  // A fullscreen style keeps its own state, so it is asked as well as the window.
  if (controller.fullscreenStyle != nullptr && controller.fullscreenStyle->isFullscreen()) return false;
  const std::optional<TerminalController::DefaultSize> size = controller.defaultSize();
  return size && controller.differsFromDefaultSize(*size);
}

// The sidebar's title offers the opposite of what it is; without a layout
// the sidebar counts as shown.
bool validateSidebarItem(MenuItem& item, bool collapsed, std::string_view key, std::string_view showText,
                         std::string_view hideText) {
  // The key's ending and the fallback text must switch together: a collapsed left sidebar gives
  // "menu.view.leftSidebar.show" with "Show Tab Sidebar".
  item.title = localizedText(std::string(key) + (collapsed ? ".show" : ".hide"), collapsed ? showText : hideText);
  return true;
}

// Has the signature of a row's `validate`, unused item included, so that rows can name it
// directly.
bool hasTree(const TerminalController& controller, MenuItem&) { return controller.surfaceTree.get().root() != nullptr; }

// A single pane is a leaf at the root and does not count as split.
bool hasSplits(const TerminalController& controller) {
  const auto& root = controller.surfaceTree.get().root();
  return root != nullptr && !root->isLeaf();
}

MenuItemState checkedWhen(bool on) { return on ? MenuItemState::on : MenuItemState::off; }

// In the order they are tried; an item whose action is none of them is the
// base's.
const std::vector<ValidationRow>& validationRows() {
  // Built on the first call and shared from then on. The lookup calls this function separately for
  // the search and for the end, and the two iterators compare only because both come from this one
  // vector.
  static const std::vector<ValidationRow> rows = {
      {"togglePaneFullscreen:",
       [](const TerminalController& controller, MenuItem& item) {
         const TerminalController::SidebarLayout* const layout = controller.sidebarLayoutView();
         // Without a layout the item is unticked but stays enabled.
         item.state = layout != nullptr && layout->isPaneFullscreen() ? MenuItemState::on : MenuItemState::off;
         return true;
       }},
      {"toggleLeftSidebar:",
       [](const TerminalController& controller, MenuItem& item) {
         const TerminalController::SidebarLayout* const layout = controller.sidebarLayoutView();
         return validateSidebarItem(item, layout != nullptr && layout->isLeftSidebarCollapsed(),
                                    "menu.view.leftSidebar", "Show Tab Sidebar", "Hide Tab Sidebar");
       }},
      {"toggleRightSidebar:",
       [](const TerminalController& controller, MenuItem& item) {
         const TerminalController::SidebarLayout* const layout = controller.sidebarLayoutView();
         return validateSidebarItem(item, layout != nullptr && layout->isRightSidebarCollapsed(),
                                    "menu.view.rightSidebar", "Show Right Sidebar", "Hide Right Sidebar");
       }},
      // The help tab is a panel of the right sidebar: without one, the item
      // would offer what nothing shows.
      {"openHelpTab:",
       [](const TerminalController& controller, MenuItem&) { return controller.rightSidebarViewModel() != nullptr; }},
      {"toggleSplitLayoutLock:",
       [](const TerminalController& controller, MenuItem& item) {
         item.state = checkedWhen(controller.splitLayoutLocked);
         return true;
       }},
      {"applySplitLayoutPreset:",
       [](const TerminalController& controller, MenuItem&) { return !controller.splitLayoutPresets().empty(); }},
      {"saveSplitLayoutPreset:", hasTree},
      {"showLayoutPicker:", hasTree},
      {"applyBuiltInGridLayout:", hasTree},
      {"newTmuxPane:",
       [](const TerminalController& controller, MenuItem&) {
         // The executable is looked up only once a pane has the focus.
         return controller.focusedSurface() != nullptr && WindowServices::shared().cachedExecutable("tmux");
       }},
      {"compareFocusedPaneWithSibling:",
       [](const TerminalController& controller, MenuItem&) {
         return hasSplits(controller) && controller.focusedSurface() != nullptr;
       }},
      {"toggleBroadcastInput:",
       [](const TerminalController& controller, MenuItem& item) {
         // The tick is set even when the item ends up disabled, so it does not keep an older
         // state.
         item.state = checkedWhen(controller.isBroadcastingInput());
         return hasSplits(controller);
       }},
      {"toggleAutoAnswerForFocusedPane:",
       [](const TerminalController& controller, MenuItem& item) { return controller.validateAutoAnswerItem(item); }},
      {"closeTabsOnTheRight:",
       [](const TerminalController& controller, MenuItem&) { return hasTabsToTheRight(controller); }},
      {"returnToDefaultSize:",
       [](const TerminalController& controller, MenuItem&) { return canReturnToDefaultSize(controller); }},
  };
  return rows;
}

// The titles name what a click would do, so the "on" title offers to stop.
constexpr std::string_view autoAnswerOffTitle = "Auto-Answer Prompts in This Pane";
constexpr std::string_view autoAnswerOnTitle = "Stop Auto-Answering This Pane";

}  // namespace

// Asks the workspace items first, then the table, then the base class. An item without an action
// cannot match a row and goes to the base directly.
bool TerminalController::validateMenuItem(MenuItem& item) {
  // The test is whether there is an answer, not what it is: a workspace item answered with false
  // is disabled here and not looked up further.
  if (const std::optional<bool> workspace = validateWorkspaceItem(item)) return *workspace;
  if (!item.action) return BaseTerminalController::validateMenuItem(item);
  const auto row = std::ranges::find(validationRows(), *item.action, &ValidationRow::action);
  if (row == validationRows().end()) return BaseTerminalController::validateMenuItem(item);
  return row->validate(*this, item);
}

// Sets the tick and title from the store's set of pane ids. The store is asked before the pane, so
// without a working store the title goes back to the "off" text even when no pane has the focus.
bool TerminalController::validateAutoAnswerItem(MenuItem& item) const {
  const std::shared_ptr<SurfaceViewModel> pane = focusedSurface();
  const AutoAnswerStore& store = AutoAnswerStore::shared();
  // Nothing answers prompts yet: an item offering to would promise what
  // nobody keeps.
  if (!store.isAvailable()) {
    item.state = MenuItemState::off;
    item.title = autoAnswerOffTitle;
    return false;
  }
  // Without a pane the title stays as it was; only the tick is cleared.
  if (pane == nullptr) {
    item.state = MenuItemState::off;
    return false;
  }
  const bool enabled = store.enabledSurfaceIds().contains(pane->id);
  item.state = enabled ? MenuItemState::on : MenuItemState::off;
  item.title = enabled ? autoAnswerOnTitle : autoAnswerOffTitle;
  return true;
}

// Flips what the store holds for the pane, not what the menu item last showed, so an outdated tick
// cannot turn the command round.
void TerminalController::toggleAutoAnswerForFocusedPane() {
  const std::shared_ptr<SurfaceViewModel> pane = focusedSurface();
  AutoAnswerStore& store = AutoAnswerStore::shared();
  // The command checks the same two conditions as the menu item, since it does not rely on the
  // item having been validated first. It beeps instead of doing nothing silently.
  if (pane == nullptr || !store.isAvailable()) return SystemSound::playBeep();
  store.setEnabled(!store.enabledSurfaceIds().contains(pane->id), *pane);
}

}  // namespace vorlix
