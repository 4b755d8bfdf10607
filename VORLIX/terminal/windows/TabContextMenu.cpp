/*
 * Builds a tab's context menu, adds to it as it opens and carries out the item chosen. The stages
 * keep no state of their own: what one needs from another travels in the menu items, as an action
 * string, a target window id and a represented object. The clicked tab, for instance, is read back
 * from the close item's target when the menu is extended. Windows are looked up by id at the time
 * of use, so one that is not found is a null pointer to handle.
 */
#include "terminal/windows/TabContextMenu.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/WindowSystem.h"
#include "terminal/windows/ControllerActions.h"
#include "terminal/windows/ProjectDirectory.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix::TabContextMenu {
namespace {

constexpr std::string_view performClose = "performClose:";
constexpr std::string_view performCloseOtherTabs = "performCloseOtherTabs:";
constexpr std::string_view moveTabToNewWindow = "moveTabToNewWindow:";
constexpr std::string_view toggleTabOverview = "toggleTabOverview:";
constexpr std::string_view renameTab = "renameTabFromContextMenu:";
constexpr std::string_view aiRenameTab = "aiRenameTabFromContextMenu:";
constexpr std::string_view moveTabToProject = "moveTabToProjectFromContextMenu:";

struct SystemItem {
  std::string_view title;
  std::string_view action;
};
// Also the mark by which isTabContextMenu knows a tab menu: an item added here becomes required
// there.
constexpr std::array<SystemItem, 4> system_items{{
    {"Close Tab", performClose},
    {"Close Other Tabs", performCloseOtherTabs},
    {"Move Tab to New Window", moveTabToNewWindow},
    {"Show All Tabs", toggleTabOverview},
}};

PlatformWindow* windowOf(std::optional<WindowId> id) {
  return id ? WindowSystem::shared().window(*id) : nullptr;
}

// Null for an empty object, for one that holds something other than a window id, such as a
// project's id, and for a window not found.
PlatformWindow* representedWindow(const MenuRepresentedObject& represented) {
  const WindowId* const id = std::get_if<WindowId>(&represented);
  return id != nullptr ? WindowSystem::shared().window(*id) : nullptr;
}

TerminalController* terminalControllerOf(PlatformWindow* window) {
  return window != nullptr ? dynamic_cast<TerminalController*>(BaseTerminalController::controllerOf(*window))
                           : nullptr;
}

// An item given the empty result has no target, and perform then falls back to the key window.
std::optional<WindowId> windowIdOf(const TerminalController* controller) {
  if (controller == nullptr || controller->window() == nullptr) return std::nullopt;
  return controller->window()->id();
}

// The controller the system's close item acts on.
TerminalController* clickedController(const Menu& menu) {
  const auto close = std::ranges::find_if(menu.items, [](const auto& item) { return item->action == performClose; });
  return close != menu.items.end() ? terminalControllerOf(windowOf((*close)->targetWindow)) : nullptr;
}

void closeOtherTabs(TerminalWindowView& clicked) {
  const TabGroup* const group = clicked.tabGroup();
  if (group == nullptr) return;
  // Copied: each close changes the group.
  const std::vector<WindowId> windows = group->windows();
  for (const WindowId id : windows) {
    if (id == clicked.id()) continue;
    // Looked up on each turn: an id whose window went with an earlier close casts to null and is
    // skipped.
    if (auto* const other = dynamic_cast<TerminalWindowView*>(WindowSystem::shared().window(id))) other->performClose();
  }
}

// What the window itself does of the items sent to it.
struct WindowAction {
  std::string_view action;
  void (*perform)(TerminalWindowView& window, const MenuRepresentedObject& represented);
};
// The first four act on the item's target, which systemTabMenu sets to the clicked tab. The
// renames are sent to the window that extended the menu and take the tab from the represented
// object.
constexpr std::array<WindowAction, 6> window_actions{{
    {performClose, [](TerminalWindowView& window, const MenuRepresentedObject&) { window.performClose(); }},
    {performCloseOtherTabs, [](TerminalWindowView& window, const MenuRepresentedObject&) { closeOtherTabs(window); }},
    {moveTabToNewWindow, [](TerminalWindowView& window, const MenuRepresentedObject&) { window.removeFromTabGroup(); }},
    {toggleTabOverview, [](TerminalWindowView& window, const MenuRepresentedObject&) { window.toggleTabOverview(); }},
    {renameTab, renameTabFromContextMenu},
    {aiRenameTab, aiRenameTabFromContextMenu},
}};

}  // namespace

std::shared_ptr<Menu> systemTabMenu(WindowId clicked) {
  auto menu = std::make_shared<Menu>();
  for (const SystemItem& item : system_items) {
    menu->add({.title = std::string(item.title), .action = std::string(item.action), .targetWindow = clicked});
  }
  return menu;
}

bool isTabContextMenu(const Menu& menu, const PlatformWindow& window) {
  // Each observing window hears the same notice; this lets the key one alone amend the menu.
  if (!window.isKey()) return false;
  // Asks that the four actions be present, not that they be alone, so a menu already extended
  // still passes when it opens again.
  return std::ranges::all_of(system_items, [&menu](const SystemItem& marking) {
    return std::ranges::any_of(menu.items, [&marking](const auto& item) { return item->action == marking.action; });
  });
}

void extendTabContextMenu(Menu& menu, const TerminalWindowView& window) {
  if (!isTabContextMenu(menu, window)) return;
  TerminalController* const target = clickedController(menu);
  placeCloseTabsOnTheRight(menu, target);
  appendTabMenuItems(menu, target, window);
}

void placeCloseTabsOnTheRight(Menu& menu, TerminalController* target) {
  const MenuItem closeTabsOnTheRight{.identifier = std::string(closeTabsOnTheRightIdentifier),
                                     .title = "Close Tabs to the Right",
                                     .action = "closeTabsOnTheRight:",
                                     .targetWindow = windowIdOf(target)};
  if (menu.insertItemAfterAction(closeTabsOnTheRight, performCloseOtherTabs)) return;
  if (menu.insertItemAfterAction(closeTabsOnTheRight, performClose)) return;
  // Neither close item is there. Adding alone would leave a second copy when the menu opens again,
  // so the earlier one goes first.
  menu.removeItemsWithIdentifiers({std::string(closeTabsOnTheRightIdentifier)});
  menu.add(closeTabsOnTheRight);
}

void appendTabMenuItems(Menu& menu, TerminalController* target, const TerminalWindowView& window) {
  // Everything added below is removed here first, which keeps a second opening from doubling it.
  // An item added to this function needs its identifier in this list too.
  menu.removeItemsWithIdentifiers({std::string(separatorIdentifier), std::string(changeTitleIdentifier),
                                   std::string(aiRenameIdentifier), std::string(moveToProjectIdentifier),
                                   std::string(paletteIdentifier)});
  const std::optional<WindowId> tab = windowIdOf(target);
  // Made for each item: g++ 12 warns falsely about copies of one held here.
  const auto tabWindow = [&tab] { return tab ? MenuRepresentedObject(*tab) : MenuRepresentedObject(); };
  menu.add({.identifier = std::string(separatorIdentifier), .separator = true});
  menu.add({.identifier = std::string(changeTitleIdentifier),
            .title = "Rename Tab...",
            .action = std::string(renameTab),
            .representedObject = tabWindow(),
            .targetWindow = window.id()});
  menu.add({.identifier = std::string(aiRenameIdentifier),
            .title = "Rename with AI",
            .action = std::string(aiRenameTab),
            .representedObject = tabWindow(),
            .targetWindow = window.id()});
  // Made anew at each opening, so the projects and the tick are those of the moment.
  menu.add({.identifier = std::string(moveToProjectIdentifier),
            .title = "Move to Project",
            .submenu = makeMoveToProjectMenu(target)});
  menu.add({.identifier = std::string(paletteIdentifier), .representedObject = tabWindow()});
}

std::shared_ptr<Menu> makeMoveToProjectMenu(TerminalController* controller) {
  auto menu = std::make_shared<Menu>(Menu{.title = "Move to Project"});
  const std::optional<UUID> current = controller != nullptr ? controller->projectScope().projectId.get() : std::nullopt;
  const std::optional<WindowId> tab = windowIdOf(controller);
  if (current) {
    // Same action as the project items but no represented object, which is what tells them apart.
    // It depends on the tab's project id alone, so it stays when the directory no longer lists
    // that project.
    menu->add({.title = "No Project", .action = std::string(moveTabToProject), .targetWindow = tab});
    menu->addSeparator();
  }
  const ProjectDirectory* const directory = ProjectDirectory::installed();
  const std::vector<TerminalProject> projects = directory != nullptr ? directory->projects() : std::vector<TerminalProject>();
  for (const TerminalProject& project : projects) {
    menu->add({.title = project.name,
               .action = std::string(moveTabToProject),
               .state = project.id == current ? MenuItemState::on : MenuItemState::off,
               .representedObject = project.id,
               .targetWindow = tab});
  }
  if (projects.empty()) menu->add({.title = "No Projects", .enabled = false});
  return menu;
}

bool perform(const MenuItem& item) {
  if (!item.action) return false;
  const std::string_view action = *item.action;
  // The key window stands in only for an item without a target. A target that is not found gives
  // null and ends in false, so the action does not land on another window.
  PlatformWindow* const window = item.targetWindow ? windowOf(item.targetWindow) : WindowSystem::shared().keyWindow();
  if (auto* const terminal = dynamic_cast<TerminalWindowView*>(window)) {
    const auto own = std::ranges::find(window_actions, action, &WindowAction::action);
    if (own != window_actions.end()) {
      own->perform(*terminal, item.representedObject);
      return true;
    }
  }
  // Reached by actions missing from the table, such as "closeTabsOnTheRight:", and by windows that
  // are not terminal windows.
  TerminalController* const controller = terminalControllerOf(window);
  return controller != nullptr && ControllerActions::perform(*controller, action, item.representedObject);
}

void observeTabMenus(Subscriptions& bag, const TerminalWindowView& window) {
  // Menus of other kinds arrive here too, and extendTabContextMenu leaves them as they are. The
  // sender must be a Menu not itself declared const, because the cast lets it be changed.
  bag.observe(Menu::willOpenNotification, nullptr, [&window](const Notification& note) {
    // The poster hands its menu over to be amended.
    if (note.sender != nullptr) extendTabContextMenu(*const_cast<Menu*>(static_cast<const Menu*>(note.sender)), window);
  });
}

void renameTabFromContextMenu(TerminalWindowView& window, const MenuRepresentedObject& represented) {
  PlatformWindow* const chosen = representedWindow(represented);
  PlatformWindow& tab = chosen != nullptr ? *chosen : window;
  // Editing happens in the strip of `window`, though the tab may be another. If it cannot start,
  // the tab's own controller prompts, so the new title still goes to the clicked tab.
  if (window.beginEditingTabTitle(tab.id())) return;
  if (BaseTerminalController* const controller = BaseTerminalController::controllerOf(tab)) controller->promptTabTitle();
}

void aiRenameTabFromContextMenu(TerminalWindowView& window, const MenuRepresentedObject& represented) {
  PlatformWindow* const chosen = representedWindow(represented);
  PlatformWindow& tab = chosen != nullptr ? *chosen : window;
  if (BaseTerminalController* const controller = BaseTerminalController::controllerOf(tab)) controller->renameTabWithAI();
}

void chooseTabColor(const MenuRepresentedObject& represented, TerminalTabColor color) {
  if (auto* const window = dynamic_cast<TerminalWindowView*>(representedWindow(represented))) window->setTabColor(color);
}

// A window not found and a tab without a colour both give none, so a caller cannot tell them
// apart.
TerminalTabColor paletteSelection(const MenuRepresentedObject& represented) {
  const auto* const window = dynamic_cast<const TerminalWindowView*>(representedWindow(represented));
  return window != nullptr ? window->tabColor : TerminalTabColor::none;
}

}  // namespace vorlix::TabContextMenu
