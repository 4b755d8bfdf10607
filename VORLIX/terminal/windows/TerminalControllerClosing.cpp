// Closing tabs and windows without asking, and the undo steps that bring
// them back with the same panes, frame, place in the group and focus.

#include <algorithm>
#include <chrono>
#include <utility>

#include "base/ExpiringUndoManager.h"
#include "base/MainQueue.h"
#include "bridge/FocusHandOver.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/WindowSystem.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

using Controller = std::shared_ptr<TerminalController>;
using UndoState = TerminalController::UndoState;

constexpr std::chrono::milliseconds close_in_progress_span{50};

// Needs a controller that is already owned by a shared pointer. Callers keep the result while
// closing, so the reference they were given stays valid.
Controller sharedOf(TerminalController& controller) {
  return std::static_pointer_cast<TerminalController>(controller.shared_from_this());
}

// Gives null for a window with another kind of controller or none, and callers skip such windows.
TerminalController* terminalControllerOf(const PlatformWindow& window) {
  return dynamic_cast<TerminalController*>(BaseTerminalController::controllerOf(window));
}

// The window's group while it holds another tab too.
const TabGroup* sharedGroupOf(const PlatformWindow& window) {
  const TabGroup* const group = window.tabGroup();
  return group != nullptr && group->windows().size() >= 2 ? group : nullptr;
}

// `keep` belongs to the caller and has to live as long as the returned pointer is used. The static
// cast holds because the lists passed here are filled from TerminalController objects only.
TerminalController* alive(const std::weak_ptr<BaseTerminalController>& weak, Controller& keep) {
  keep = std::static_pointer_cast<TerminalController>(weak.lock());
  return keep.get();
}

// The undo manager when a step of `controller` would be kept.
ExpiringUndoManager* undoFor(const TerminalController& controller) {
  // Callers treat null as "close without an undo step". That covers a missing manager,
  // switched-off registration and a timeout of zero or less, with which a step would expire at
  // once.
  ExpiringUndoManager* const manager = BaseTerminalController::undoManager();
  if (manager == nullptr || !manager->isUndoRegistrationEnabled()) return nullptr;
  return controller.undoTimeout() > std::chrono::milliseconds(0) ? manager : nullptr;
}

// The flag is shared by all controllers and outlasts the call: it drops on the main queue after
// close_in_progress_span, so code that runs as a result of the close can still see it.
void markCloseInProgress() {
  TerminalController::closeInProgress = true;
  MainQueue::shared().postAfter(close_in_progress_span, [] { TerminalController::closeInProgress = false; });
}

// Makes `reopen`'s controller the target of the redo `redo`.
void registerRedo(const Controller& reopened, void (*redo)(TerminalController&)) {
  ExpiringUndoManager* const manager = reopened != nullptr ? undoFor(*reopened) : nullptr;
  if (manager == nullptr) return;
  manager->registerExpiringUndo<TerminalController>(reopened, reopened->undoTimeout(), redo);
}

// Gives closeTabUndoably the shape of a redo function. Passing true makes the repeated close
// register its own undo and redo, so the two can alternate.
void closeTabRedoably(TerminalController& controller) { TerminalController::closeTabUndoably(controller, true); }

// Registers `name` on the core app: its undo runs `reopen`, and a controller
// it gives back gets `redo`.
void registerReopening(const TerminalController& closing, const char* name,
                       std::function<Controller(std::shared_ptr<App>)> reopen, void (*redo)(TerminalController&)) {
  ExpiringUndoManager* const manager = undoFor(closing);
  if (manager == nullptr) return;
  manager->setActionName(name);
  // The app is the target because the closing controller is about to go. The closure owns the
  // saved state, so what is needed for reopening lives as long as the step does. The redo can only
  // be registered after reopening, when there is a new controller to aim it at.
  manager->registerExpiringUndo<App>(closing.nimbrel(), closing.undoTimeout(),
                                     [reopen = std::move(reopen), redo](App& app) {
                                       const Controller reopened = reopen(app.shared_from_this());
                                       if (redo != nullptr) registerRedo(reopened, redo);
                                     });
}

// Closing a project's tab selects the group's first other tab of that
// project, wherever it lies.
void selectTabOfSameProject(const TerminalController& closing, const TabGroup& group) {
  // Without a project nothing is selected here, and which tab comes forward is left to the window
  // system.
  const std::optional<UUID> project = closing.projectScope().projectId.get();
  if (!project) return;
  for (const WindowId tab : group.windows()) {
    PlatformWindow* const window = WindowSystem::shared().window(tab);
    if (window == nullptr || window == closing.window()) continue;
    const TerminalController* const other = terminalControllerOf(*window);
    if (other != nullptr && other->projectScope().projectId.get() == project) {
      window->makeKeyAndOrderFront();
      return;
    }
  }
}

// The reselect step of a group of closed tabs: undo brings `stayed`'s tab
// to the front once the tabs are back, redo closes them again.
void registerReselect(TerminalController& stayed, const char* name, void (*closeAgain)(TerminalController&)) {
  ExpiringUndoManager* const manager = undoFor(stayed);
  if (manager == nullptr) return;
  manager->setActionName(name);
  manager->registerExpiringUndo<TerminalController>(
      sharedOf(stayed), stayed.undoTimeout(), [closeAgain](TerminalController& target) {
        // Posted to a later turn because the undo steps that reopen the tabs belong to the same
        // group. Coming forward right away could leave a reopened tab in front, since
        // placeInOldGroup makes each one key.
        MainQueue::shared().post([weak = target.weak_from_this()] {
          if (const std::shared_ptr<BaseTerminalController> back = weak.lock()) back->makeKeyAndOrderFront();
        });
        registerRedo(sharedOf(target), closeAgain);
      });
}

// Closes the tabs of `controller`'s group that `pick` chooses by index, as
// one undo group named `name` that also reselects `controller`.
void closeTabsBeside(TerminalController& controller, bool (*pick)(std::size_t index, std::size_t own),
                     const char* name, void (*closeAgain)(TerminalController&)) {
  // Closes the chosen tabs in two passes: first it collects weak references while the group's
  // indexes still hold, then it closes them one by one, after which the indexes have moved. For
  // own index 1 of four, isOther picks 0, 2 and 3, and isOnTheRight picks 2 and 3.
  const TerminalWindowView* const window = controller.window();
  const TabGroup* const group = window != nullptr ? sharedGroupOf(*window) : nullptr;
  const std::optional<std::size_t> own = group != nullptr ? group->index(window->id()) : std::nullopt;
  if (!own) return;
  // Taken before closing, since closing frees them.
  std::vector<std::weak_ptr<BaseTerminalController>> closing;
  for (std::size_t index = 0; index < group->windows().size(); ++index) {
    if (!pick(index, *own)) continue;
    const PlatformWindow* const tab = WindowSystem::shared().window(group->windows()[index]);
    if (TerminalController* const other = tab != nullptr ? terminalControllerOf(*tab) : nullptr) {
      closing.push_back(other->weak_from_this());
    }
  }
  if (closing.empty()) return;
  const Controller keep = sharedOf(controller);
  ExpiringUndoManager* const manager = BaseTerminalController::undoManager();
  // Each begin needs its end below, so nothing may return between the two.
  if (manager != nullptr) manager->beginUndoGrouping();
  for (const std::weak_ptr<BaseTerminalController>& weak : closing) {
    Controller held;
    // The tabs get no redo of their own. The reselect step registers `closeAgain` once for the
    // whole group, which would otherwise be closed twice over on redo.
    if (TerminalController* const other = alive(weak, held)) TerminalController::closeTabUndoably(*other, false);
  }
  registerReselect(controller, name, closeAgain);
  if (manager != nullptr) manager->endUndoGrouping();
}

bool isOther(std::size_t index, std::size_t own) { return index != own; }
bool isOnTheRight(std::size_t index, std::size_t own) { return index > own; }

// Puts a reopened window back where its tab was. With two tabs left and a saved index of 1, it
// goes below, that is before, the tab now at 1; with a saved index of 2 it goes after the last. If
// the group is gone or no index was saved, the window stays on its own.
void placeInOldGroup(PlatformWindow& window, const UndoState& state) {
  const std::shared_ptr<const TabGroup> group = state.tabGroup.lock();
  if (group == nullptr || !state.tabIndex) return;
  const std::vector<WindowId>& tabs = group->windows();
  PlatformWindow* anchor = nullptr;
  TabOrdering ordering = TabOrdering::above;
  if (*state.tabIndex < tabs.size()) {
    anchor = WindowSystem::shared().window(tabs[*state.tabIndex]);
    ordering = TabOrdering::below;
  } else if (!tabs.empty()) {
    anchor = WindowSystem::shared().window(tabs.back());
  }
  if (anchor == nullptr) return;
  anchor->addTabbedWindow(window, ordering);
  window.makeKeyAndOrderFront();
}

// Looks the pane up by id, because only the id was saved. If that pane is not in the tree, or none
// had the focus, the first pane takes it.
void refocus(TerminalController& controller, const std::optional<UUID>& focused) {
  const SurfaceTree& tree = controller.surfaceTree.get();
  const auto same = std::ranges::find_if(
      tree, [&](const std::shared_ptr<SurfaceViewModel>& pane) { return focused && pane->id == *focused; });
  if (same != tree.end()) return focusSurfaceView(*same);
  if (tree.isEmpty()) return;
  const std::shared_ptr<SurfaceViewModel> first = *tree.begin();
  // The qualified name runs the base version alone and bypasses TerminalController's override.
  controller.BaseTerminalController::focusedSurfaceDidChange(first);
  focusSurfaceView(first);
}

}  // namespace

std::optional<UndoState> TerminalController::undoState(const TerminalController& controller) {
  const TerminalWindowView* const window = controller.window();
  // A controller without a window or without panes has nothing to bring back, so its close leaves
  // no undo step.
  if (window == nullptr || controller.surfaceTree.get().isEmpty()) return std::nullopt;
  const TabGroup* const group = window->tabGroup();
  const std::shared_ptr<SurfaceViewModel> focused = controller.focusedSurface();
  // The copied tree shares the live panes, which is what lets a reopened tab carry on with the
  // same sessions. The group is held weakly, so a pending undo does not keep it alive.
  return UndoState{window->frame(),
                   controller.surfaceTree.get(),
                   focused ? std::optional(focused->id) : std::nullopt,
                   group != nullptr ? group->index(window->id()) : std::nullopt,
                   group != nullptr ? group->weak() : std::weak_ptr<const TabGroup>(),
                   window->tabColor,
                   controller.projectScope().projectId.get(),
                   controller.tabScopeId()};
}

std::shared_ptr<TerminalController> TerminalController::recreate(std::shared_ptr<App> app, const UndoState& state) {
  Controller controller =
      create(app, std::nullopt, state.surfaceTree, nullptr, RestoringProjectTag{state.projectId, std::nullopt});
  // The order counts: the old scope id is taken over before the window is shown, the frame and
  // color are set before the window joins its group, and the focus comes last, when the window is
  // in place.
  controller->adoptTabScopeId(state.tabScopeId);
  controller->showWindow();
  TerminalWindowView* const window = controller->window();
  if (window == nullptr) return controller;
  window->setFrame(state.frame, true);
  window->setTabColor(state.tabColor);
  placeInOldGroup(*window, state);
  refocus(*controller, state.focusedSurface);
  return controller;
}

// Recreates the windows separately, then chains each one behind its predecessor, so the tabs end
// up in the order of `states`. The first controller is returned as the target of the redo, where
// closing its window closes the whole group again.
std::shared_ptr<TerminalController> TerminalController::restoreTabGroup(std::shared_ptr<App> app,
                                                                        const std::vector<UndoState>& states,
                                                                        std::optional<std::size_t> keyIndex) {
  std::vector<Controller> controllers;
  for (const UndoState& state : states) controllers.push_back(recreate(app, state));
  if (controllers.empty()) return nullptr;
  for (std::size_t index = 1; index < controllers.size(); ++index) {
    controllers[index]->showWindow();
    TerminalWindowView* const before = controllers[index - 1]->window();
    TerminalWindowView* const window = controllers[index]->window();
    if (before != nullptr && window != nullptr) before->addTabbedWindow(*window, TabOrdering::above);
  }
  // `keyIndex` is a position in `states`, not a saved tab index. If it is missing or out of range,
  // the last tab comes to the front.
  const Controller& selected = keyIndex && *keyIndex < controllers.size() ? controllers[*keyIndex] : controllers.back();
  selected->makeKeyAndOrderFront();
  return controllers.front();
}

void TerminalController::closeTabUndoably(TerminalController& controller, bool registerRedo) {
  TerminalWindowView* const window = controller.window();
  if (window == nullptr) return;
  const TabGroup* const group = sharedGroupOf(*window);
  // A tab that is alone closes as a window. That path registers its own redo, whatever
  // `registerRedo` says.
  if (group == nullptr) return closeWindowImmediately(controller);
  // The window's holder may let go of the controller while it closes.
  const Controller keep = sharedOf(controller);
  controller.cancelInitialPresentation();
  // Saved before the window closes, while its frame, tab index and panes can still be read.
  if (std::optional<UndoState> state = undoState(controller)) {
    registerReopening(
        controller, "Close Tab",
        [state = std::move(*state)](std::shared_ptr<App> app) { return recreate(std::move(app), state); },
        registerRedo ? closeTabRedoably : nullptr);
  }
  // Runs while the closing tab is still in the group, since `group` may not survive the close.
  selectTabOfSameProject(controller, *group);
  markCloseInProgress();
  window->close();
}

void TerminalController::closeWindowImmediately(TerminalController& controller) {
  TerminalWindowView* const window = controller.window();
  if (window == nullptr) return;
  const Controller keep = sharedOf(controller);
  controller.cancelInitialPresentation();
  // Registered before anything closes: the loop below empties the trees, and undoState gives
  // nothing for an empty tree.
  registerUndoForCloseWindow(controller);
  markCloseInProgress();
  const TabGroup* const group = sharedGroupOf(*window);
  if (group == nullptr) return window->close();
  // A copy, because the group's own list changes as its windows close.
  const std::vector<WindowId> tabs = group->windows();
  for (const WindowId tab : tabs) {
    PlatformWindow* const tab_window = WindowSystem::shared().window(tab);
    TerminalController* const tab_controller = tab_window != nullptr ? terminalControllerOf(*tab_window) : nullptr;
    if (tab_controller != nullptr) {
      const Controller held = sharedOf(*tab_controller);
      tab_controller->cancelInitialPresentation();
      // An emptied controller closes its window itself.
      tab_controller->setSurfaceTree(SurfaceTree());
    }
    // Looked up again by id, since emptying the tree may already have closed this window. The
    // lookup also covers windows without a terminal controller.
    if (PlatformWindow* const still_open = WindowSystem::shared().window(tab)) still_open->close();
  }
}

void TerminalController::registerUndoForCloseWindow(TerminalController& controller) {
  const TerminalWindowView* const window = controller.window();
  // Checked up front so that the states of a whole group are not collected for a step that would
  // not be kept.
  if (window == nullptr || undoFor(controller) == nullptr) return;
  const TabGroup* const group = sharedGroupOf(*window);
  if (group == nullptr) {
    std::optional<UndoState> state = undoState(controller);
    if (!state) return;
    registerReopening(
        controller, "Close Window",
        [state = std::move(*state)](std::shared_ptr<App> app) { return recreate(std::move(app), state); },
        closeWindowImmediately);
    return;
  }
  std::vector<UndoState> states;
  // The outer optional tells whether the key tab gave a state, the inner one is that state's tab
  // index, which may itself be missing.
  std::optional<std::optional<std::size_t>> key_tab_index;
  bool key_seen = false;
  for (const WindowId tab : group->windows()) {
    const PlatformWindow* const tab_window = WindowSystem::shared().window(tab);
    const TerminalController* const tab_controller =
        tab_window != nullptr ? terminalControllerOf(*tab_window) : nullptr;
    std::optional<UndoState> state = tab_controller != nullptr ? undoState(*tab_controller) : std::nullopt;
    if (tab_window != nullptr && tab_window->isKey() && !key_seen) {
      key_seen = true;
      if (state) key_tab_index = state->tabIndex;
    }
    if (!state) continue;
    // The whole group goes.
    state->tabGroup.reset();
    states.push_back(std::move(*state));
  }
  // Without an index last.
  std::ranges::stable_sort(states, [](const UndoState& left, const UndoState& right) {
    return left.tabIndex.has_value() && (!right.tabIndex || *left.tabIndex < *right.tabIndex);
  });
  if (states.empty()) return;
  std::optional<std::size_t> key_index;
  if (key_tab_index) {
    // Turns the key tab's old index into a position in the sorted list, which may be shorter than
    // the group. If tab 1 of three had no panes, the states have indexes 0 and 2, and a key tab at
    // 2 becomes position 1.
    const auto found = std::ranges::find_if(
        states, [&](const UndoState& state) { return state.tabIndex == *key_tab_index; });
    if (found != states.end()) key_index = static_cast<std::size_t>(found - states.begin());
  }
  registerReopening(
      controller, "Close Window",
      [states = std::move(states), key_index](std::shared_ptr<App> app) {
        return restoreTabGroup(std::move(app), states, key_index);
      },
      closeWindowImmediately);
}

void TerminalController::closeOtherTabsImmediately(TerminalController& controller) {
  closeTabsBeside(controller, isOther, "Close Other Tabs", closeOtherTabsImmediately);
}

void TerminalController::closeTabsOnTheRightImmediately(TerminalController& controller) {
  closeTabsBeside(controller, isOnTheRight, "Close Tabs to the Right", closeTabsOnTheRightImmediately);
}

// Takes raw pointers but turns them into weak ones before the first close, because closing one tab
// may free other controllers in the list.
void TerminalController::closeTabsUndoably(const std::vector<TerminalController*>& controllers,
                                           const std::string& actionName) {
  if (controllers.empty()) return;
  std::vector<std::weak_ptr<BaseTerminalController>> closing;
  for (TerminalController* const controller : controllers) closing.push_back(controller->weak_from_this());
  ExpiringUndoManager* const manager = undoManager();
  if (manager != nullptr) manager->beginUndoGrouping();
  for (const std::weak_ptr<BaseTerminalController>& weak : closing) {
    Controller held;
    if (TerminalController* const controller = alive(weak, held)) closeTabUndoably(*controller, false);
  }
  if (manager == nullptr) return;
  // Named after the loop, since each single close sets a name such as "Close Tab" for itself.
  manager->setActionName(actionName);
  manager->endUndoGrouping();
}

void TerminalController::closeAllWindowsImmediately() {
  std::vector<std::weak_ptr<BaseTerminalController>> closing;
  for (TerminalController* const controller : all()) closing.push_back(controller->weak_from_this());
  ExpiringUndoManager* const manager = undoManager();
  if (manager != nullptr) manager->beginUndoGrouping();
  // Closing one controller takes its whole tab group along. Later entries from the same group then
  // no longer lock, or have no window, and are passed over.
  for (const std::weak_ptr<BaseTerminalController>& weak : closing) {
    Controller held;
    if (TerminalController* const controller = alive(weak, held)) closeWindowImmediately(*controller);
  }
  if (manager == nullptr) return;
  manager->setActionName("Close All Windows");
  manager->endUndoGrouping();
}

}  // namespace vorlix
