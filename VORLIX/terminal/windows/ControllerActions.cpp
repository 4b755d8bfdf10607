/*
 * Looks a selector up in two tables and runs the function found, falling back to the menu actions
 * of the base controller. The first table's functions take the controller alone and can be changed
 * through add; the second's also take what the menu item represents, and that table is fixed. Each
 * perform overload starts with its own table and hands over to the other on a miss, so a caller
 * may use either one with a known selector. answers checks the same three places without running
 * anything.
 */
#include "terminal/windows/ControllerActions.h"

#include <map>
#include <utility>

#include "bridge/SurfaceViewModel.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix::ControllerActions {
namespace {

// Sends a binding action to the focused pane's core surface; nothing
// without one. The core answers a new tab or window with its request for
// one, which opens it.
template <void (App::*binding)(nimbrel_surface_t)>
void forwardToFocused(TerminalController& controller) {
  // The pane is held by a shared pointer while the binding runs. A missing pane or surface is
  // passed over silently, and perform still reports true, because the selector was found.
  const std::shared_ptr<SurfaceViewModel> focused = controller.focusedSurface();
  if (focused != nullptr && focused->surface() != nullptr) (*controller.nimbrel().*binding)(focused->surface());
}

// Built on the first call, so add works however early it is used. The transparent comparator lets
// a string_view be looked up without making a string.
std::map<std::string, Action, std::less<>>& actions() {
  static std::map<std::string, Action, std::less<>> table{
      {"returnToDefaultSize:", [](TerminalController& controller) { controller.returnToDefaultSize(); }},
      {"newTab:", forwardToFocused<&App::newTab>},
      {"newWindowForTab:", forwardToFocused<&App::newTab>},
      {"newWindow:", forwardToFocused<&App::newWindow>},
      {"toggleNimbrelFullScreen:", forwardToFocused<&App::toggleFullscreen>},
      {"toggleTerminalInspector:", forwardToFocused<&App::toggleTerminalInspector>},
      {"closeTab:", [](TerminalController& controller) { controller.closeTab(); }},
      {"closeOtherTabs:", [](TerminalController& controller) { controller.closeOtherTabs(); }},
      {"closeTabsOnTheRight:", [](TerminalController& controller) { controller.closeTabsOnTheRight(); }},
      {"closeWindow:", [](TerminalController& controller) { controller.closeWindow(); }},
      {"toggleAutoAnswerForFocusedPane:",
       [](TerminalController& controller) { controller.toggleAutoAnswerForFocusedPane(); }},
      {"toggleLeftSidebar:", [](TerminalController& controller) { controller.toggleLeftSidebar(); }},
      {"toggleRightSidebar:", [](TerminalController& controller) { controller.toggleRightSidebar(); }},
      {"openHelpTab:", [](TerminalController& controller) { controller.openHelpTab(); }},
      {"togglePaneFullscreen:", [](TerminalController& controller) { controller.togglePaneFullscreen(); }},
      {"newWorkspace:", [](TerminalController& controller) { controller.newWorkspace(); }},
      {"manageWorkspaces:", [](TerminalController& controller) { controller.manageWorkspaces(); }},
      {"nextWorkspace:", [](TerminalController& controller) { controller.nextWorkspace(); }},
      {"previousWorkspace:", [](TerminalController& controller) { controller.previousWorkspace(); }},
      {"toggleSplitLayoutLock:", [](TerminalController& controller) { controller.toggleSplitLayoutLock(); }},
      {"saveSplitLayoutPreset:", [](TerminalController& controller) { controller.saveSplitLayoutPreset(); }},
      {"applySplitLayoutPreset:", [](TerminalController& controller) { controller.applySplitLayoutPreset(); }},
      {"showLayoutPicker:", [](TerminalController& controller) { controller.showLayoutPicker(); }},
      {"newTmuxPane:", [](TerminalController& controller) { controller.newTmuxPane(); }},
      {"toggleBroadcastInput:", [](TerminalController& controller) { controller.toggleBroadcastInput(); }},
      {"compareFocusedPaneWithSibling:",
       [](TerminalController& controller) { controller.compareFocusedPaneWithSibling(); }},
  };
  return table;
}

using SenderAction = std::function<void(TerminalController&, const MenuRepresentedObject&)>;

// Constant, so add cannot replace an entry here. A selector added under one of these names lands
// in the other table and wins when perform is called without a represented object; with one, the
// entry here wins.
const std::map<std::string, SenderAction, std::less<>>& senderActions() {
  static const std::map<std::string, SenderAction, std::less<>> table{
      {"moveTabToProjectFromContextMenu:",
       [](TerminalController& controller, const MenuRepresentedObject& represented) {
         controller.moveTabToProjectFromContextMenu(represented);
       }},
      {"showRightSidebarTab:",
       [](TerminalController& controller, const MenuRepresentedObject& represented) {
         controller.showRightSidebarTab(represented);
       }},
      {"switchToWorkspace:",
       [](TerminalController& controller, const MenuRepresentedObject& represented) {
         controller.switchToWorkspace(represented);
       }},
      {"applyNamedSplitLayoutPreset:",
       [](TerminalController& controller, const MenuRepresentedObject& represented) {
         controller.applyNamedSplitLayoutPreset(represented);
       }},
      {"applyBuiltInGridLayout:",
       [](TerminalController& controller, const MenuRepresentedObject& represented) {
         controller.applyBuiltInGridLayout(represented);
       }},
      {"compareFocusedPaneWithChosen:",
       [](TerminalController& controller, const MenuRepresentedObject& represented) {
         controller.compareFocusedPaneWithChosen(represented);
       }},
  };
  return table;
}

}  // namespace

bool answers(std::string_view selector) {
  return actions().contains(selector) || senderActions().contains(selector) ||
         BaseTerminalController::answersMenuAction(selector);
}

// The returned action can be handed back to restore the earlier state: after add("closeTab:",
// mine) returns the built-in one, adding that again puts it back. An empty result works the same
// way, since adding it removes the selector.
Action add(std::string selector, Action action) {
  Action replaced;
  if (const auto found = actions().find(selector); found != actions().end()) {
    replaced = std::move(found->second);
    // emplace leaves an existing key untouched, so the old entry has to go before the new action
    // is stored.
    actions().erase(found);
  }
  if (action) actions().emplace(std::move(selector), std::move(action));
  return replaced;
}

bool perform(TerminalController& controller, std::string_view selector) {
  const auto found = actions().find(selector);
  // A selector such as "showRightSidebarTab:" is not in this table; it goes on to the other
  // overload with an empty represented object.
  if (found == actions().end()) return perform(controller, selector, MenuRepresentedObject{});
  found->second(controller);
  return true;
}

bool perform(TerminalController& controller, std::string_view selector, const MenuRepresentedObject& represented) {
  const auto found = senderActions().find(selector);
  if (found == senderActions().end()) {
    // The two overloads call each other but cannot loop: the other one comes here only when this
    // test is false, and then the controller's own menu actions decide the result.
    if (actions().contains(selector)) return perform(controller, selector);
    return controller.performMenuAction(selector);
  }
  found->second(controller, represented);
  return true;
}

}  // namespace vorlix::ControllerActions
