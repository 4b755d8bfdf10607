/*
 * Answers the runtime actions that concern the application rather than one pane, by passing them
 * on to the installed AppDelegateActions. Quitting, closing windows, checking for updates and
 * toggling visibility count as handled even when no delegate is there to act on them. Undo and
 * redo count as handled only when something was really undone or redone, so that the core can
 * otherwise apply its own fallback.
 */
#include "base/UndoManager.h"
#include "bridge/ActionDispatchHandlers.h"
#include "bridge/App.h"
#include "bridge/AppDelegateActions.h"
#include "bridge/SurfaceViewModel.h"

namespace vorlix::action_dispatch {

namespace {

// Without an installed delegate the row does nothing, and is still handled.
template <class Call>
bool withDelegate(Call call) {
  if (AppDelegateActions* const delegate = AppDelegateActions::installed()) call(*delegate);
  return true;
}

// The call needs both objects: a missing app or delegate skips it, and the answer is still true.
template <class Call>
bool withDelegateAndApp(const ActionRequest& request, Call call) {
  App* const app = appOf(request.app);
  AppDelegateActions* const delegate = AppDelegateActions::installed();
  if (app != nullptr && delegate != nullptr) call(*delegate, *app);
  return true;
}

// False when there is nothing to undo or redo, or no delegate.
bool undoOrRedo(bool (UndoManager::*possible)() const, void (UndoManager::*perform)()) {
  AppDelegateActions* const delegate = AppDelegateActions::installed();
  if (delegate == nullptr) return false;
  UndoManager& manager = delegate->undoManager();
  // Asked first, so an empty history performs nothing and hands the action back to the core.
  if (!(manager.*possible)()) return false;
  (manager.*perform)();
  return true;
}

}  // namespace

// The cast is unchecked, so the userdata given to the core app has to be an App pointer.
App* appOf(nimbrel_app_t app) { return app != nullptr ? static_cast<App*>(nimbrel_app_userdata(app)) : nullptr; }

bool quit(const ActionRequest&) {
  return withDelegate([](AppDelegateActions& delegate) { delegate.quit(); });
}

bool closeAllWindows(const ActionRequest&) {
  return withDelegate([](AppDelegateActions& delegate) { delegate.closeAllWindows(); });
}

bool toggleQuickTerminal(const ActionRequest& request) {
  return withDelegateAndApp(request, [](AppDelegateActions& delegate, App& app) { delegate.toggleQuickTerminal(app); });
}

bool toggleVisibility(const ActionRequest& request) {
  return withDelegateAndApp(request, [](AppDelegateActions& delegate, App& app) { delegate.toggleVisibility(app); });
}

bool checkForUpdates(const ActionRequest&) {
  return withDelegate([](AppDelegateActions& delegate) { delegate.checkForUpdates(); });
}

bool undo(const ActionRequest&) { return undoOrRedo(&UndoManager::canUndo, &UndoManager::undo); }

bool redo(const ActionRequest&) { return undoOrRedo(&UndoManager::canRedo, &UndoManager::redo); }

bool leaveToCore(const ActionRequest&) { return false; }

}  // namespace vorlix::action_dispatch
