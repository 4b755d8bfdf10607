// The core's window, tab and split requests. Structure is never changed
// inside the callback: the pane's window controller is asked what it can
// answer, and a notification tells the controllers and split trees what to
// do. Goto window, the tab title, its prompt and floating act directly.

#include <nimbrel/nimbrel.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/FullscreenMode.h"
#include "base/Interaction.h"
#include "base/MainQueue.h"
#include "base/NotificationCenter.h"
#include "base/Task.h"
#include "bridge/ActionDispatchHandlers.h"
#include "bridge/ActionNames.h"
#include "bridge/App.h"
#include "bridge/AppDelegateActions.h"
#include "bridge/BridgeTypes.h"
#include "bridge/Config.h"
#include "bridge/FocusHandOver.h"
#include "bridge/SplitDirections.h"
#include "bridge/SurfaceConfiguration.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/WindowContext.h"

namespace vorlix::action_dispatch {

namespace {

// The core's contexts for what a new surface inherits.
enum class NewSurfaceContext : std::int32_t { window = 0, tab = 1, split = 2 };

// How long the window gets to become key before its pane takes the focus.
constexpr double focus_delay = 0.05;

// Asks the core what a new surface inherits from the requesting one in this context, and files it
// under newSurfaceConfig for the receivers.
UserInfo newSurfaceInfo(const ActionRequest& request, NewSurfaceContext context) {
  UserInfo info;
  info.set(std::string(UserInfoKeys::newSurfaceConfig),
           SurfaceConfiguration(nimbrel_surface_inherited_config(request.surface, static_cast<std::int32_t>(context))));
  return info;
}

// Needs a request with a model that has a windowContext, as both pointers are followed directly.
// promptTitle and toggleFloatWindow test for the model before they call this.
const WindowContext& windowOf(const ActionRequest& request) { return *request.model->windowContext; }

std::optional<FullscreenMode> fullscreenModeFromCore(std::int32_t raw) {
  // The core's number is a position in allFullscreenModes, so that list must keep the core's
  // order. The sign is tested first, since as an unsigned index -1 would be huge.
  if (raw < 0 || raw >= static_cast<std::int32_t>(allFullscreenModes.size())) return std::nullopt;
  return allFullscreenModes[static_cast<std::size_t>(raw)];
}

// newTabFromPane starts this coroutine from the main queue, so the alert isn't put up inside the
// core's callback.
Task<void> tellTabsAreDisabled() {
  std::string message = "Tabs are disabled";
  std::string informative = "Enable window decorations to use tabs";
  co_await Interaction::shared().alert(std::move(message), std::move(informative));
}

// Where goto window may go: the visible, not minimised terminal windows
// that are their tab group's selected window.
std::vector<const WindowContext*> gotoWindowCandidates() {
  std::vector<const WindowContext*> candidates;
  for (const WindowContext* window : WindowContext::windowsInOrder()) {
    if (window->isVisible() && !window->isMiniaturised() && window->isSelectedInTabGroup()) {
      candidates.push_back(window);
    }
  }
  return candidates;
}

// Where goto window starts from. The whole list is searched for the key window before the main
// one: with the main window at 0 and the key window at 2 the answer is 2. If neither is a
// candidate it is 0, which is a valid index only for a list that isn't empty.
std::size_t currentIndex(const std::vector<const WindowContext*>& candidates) {
  for (bool (WindowContext::*current)() const : {&WindowContext::isKeyWindow, &WindowContext::isMainWindow}) {
    for (std::size_t index = 0; index < candidates.size(); ++index) {
      if ((candidates[index]->*current)()) return index;
    }
  }
  return 0;
}

// Brings the window forward at once, but hands its focused pane the focus on a later turn. Without
// such a pane the window is just brought forward.
void activate(const WindowContext& window) {
  window.makeKeyAndOrderFront();
  std::shared_ptr<SurfaceViewModel> pane = window.focusedSurface();
  if (pane == nullptr) return;
  // The lambda owns the pane until its turn comes, and is mutable because the pane is then moved
  // out of the capture.
  MainQueue::shared().post([pane = std::move(pane)]() mutable { focusSurfaceView(std::move(pane), nullptr, focus_delay); });
}

// The main window, else the key window, of the terminal windows.
const WindowContext* mainOrKeyWindow() {
  const std::vector<const WindowContext*> windows = WindowContext::windowsInOrder();
  // Main before key, the reverse of currentIndex, and over all terminal windows, hidden and
  // minimised ones included.
  for (bool (WindowContext::*wanted)() const : {&WindowContext::isMainWindow, &WindowContext::isKeyWindow}) {
    for (const WindowContext* window : windows) {
      if ((window->*wanted)()) return window;
    }
  }
  return nullptr;
}

}  // namespace

// With an empty user info, not a missing one: no configuration to make
// the new surface with.
bool newWindow(const ActionRequest&) {
  NotificationCenter::shared().post(Notifications::newWindow, nullptr, UserInfo{});
  return true;
}

// The null sender marks a request that no pane made; newTabFromPane posts the same name with its
// pane as sender.
bool newTab(const ActionRequest&) {
  NotificationCenter::shared().post(Notifications::newTab, nullptr, UserInfo{});
  return true;
}

bool newWindowFromPane(const ActionRequest& request) {
  postFrom(*request.model, Notifications::newWindow, newSurfaceInfo(request, NewSurfaceContext::window));
  return true;
}

bool newTabFromPane(const ActionRequest& request) {
  App* const app = appOf(nimbrel_surface_app(request.surface));
  if (app == nullptr || app->config.get() == nullptr) return true;
  // The setting comes from the app that owns the surface. Without decorations the tab is refused
  // by an alert, yet the answer is still true.
  if (!app->config.get()->windowDecorations()) {
    MainQueue::shared().post([] { static_cast<void>(spawn(tellTabsAreDisabled())); });
    return true;
  }
  postFrom(*request.model, Notifications::newTab, newSurfaceInfo(request, NewSurfaceContext::tab));
  return true;
}

bool newSplit(const ActionRequest& request) {
  UserInfo info = newSurfaceInfo(request, NewSurfaceContext::split);
  // The direction goes on as the core's plain number; translating it is left to the receiver.
  info.set(std::string(UserInfoKeys::direction), request.payload.new_split);
  postFrom(*request.model, Notifications::newSplit, info);
  return true;
}

bool toggleFullscreen(const ActionRequest& request) {
  const std::int32_t raw = request.payload.toggle_fullscreen;
  const std::optional<FullscreenMode> mode = fullscreenModeFromCore(raw);
  if (!mode) {
    // Logged as unsigned, so -1 shows up as 4294967295. An unknown mode is still answered true.
    actionLog.error("unknown fullscreen mode raw={}", static_cast<std::uint32_t>(raw));
    return true;
  }
  UserInfo info;
  info.set(std::string(Notifications::toggleFullscreen), *mode);
  postFrom(*request.model, Notifications::toggleFullscreen, info);
  return true;
}

bool moveTab(const ActionRequest& request) {
  // A single tab has nowhere to go, so nothing is posted and the answer is false.
  if (windowOf(request).tabCount() <= 1) return false;
  UserInfo info;
  info.set(std::string(Notifications::moveTab), Action::MoveTab{request.payload.move_tab.amount});
  postFrom(*request.model, Notifications::moveTab, info);
  return true;
}

bool gotoTab(const ActionRequest& request) {
  if (windowOf(request).tabCount() <= 1) return false;
  UserInfo info;
  // Passed on as it came. It may be a special value, such as -3 for the last tab, which receivers
  // must handle.
  info.set(std::string(Notifications::gotoTab), request.payload.goto_tab);
  postFrom(*request.model, Notifications::gotoTab, info);
  return true;
}

bool gotoSplit(const ActionRequest& request) {
  const WindowContext& window = windowOf(request);
  if (!window.splitTreeIsSplit()) return false;
  const std::optional<SplitFocusDirection> direction = splitFocusDirectionFromCore(request.payload.goto_split);
  // An unknown direction is ruled out first, because the question to the window reads it.
  if (!direction || !window.hasFocusTarget(*direction)) return false;
  UserInfo info;
  info.set(std::string(Notifications::focusSplit), *direction);
  postFrom(*request.model, Notifications::focusSplit, info);
  return true;
}

bool resizeSplit(const ActionRequest& request) {
  if (!windowOf(request).splitTreeIsSplit()) return false;
  const std::optional<SplitResizeDirection> direction =
      splitResizeDirectionFromCore(request.payload.resize_split.direction);
  // Unlike in newSplit, an unknown direction is turned away here.
  if (!direction) return false;
  UserInfo info;
  info.set(std::string(UserInfoKeys::resizeSplitDirection), *direction);
  info.set(std::string(UserInfoKeys::resizeSplitAmount), request.payload.resize_split.amount);
  postFrom(*request.model, Notifications::didResizeSplit, info);
  return true;
}

bool toggleSplitZoom(const ActionRequest& request) {
  if (!windowOf(request).splitTreeIsSplit()) return false;
  postFrom(*request.model, Notifications::didToggleSplitZoom);
  return true;
}

bool gotoWindow(const ActionRequest& request) {
  const std::vector<const WindowContext*> candidates = gotoWindowCandidates();
  if (candidates.size() < 2) return false;
  int step = 0;
  if (request.payload.goto_window == NIMBREL_GOTO_WINDOW_PREVIOUS) step = -1;
  if (request.payload.goto_window == NIMBREL_GOTO_WINDOW_NEXT) step = 1;
  if (step == 0) return false;
  const std::size_t count = candidates.size();
  const std::size_t current = currentIndex(candidates);
  // Adding count keeps the unsigned sum from wrapping below zero: with three windows, previous
  // from 0 is (0 + 3 - 1) % 3 = 2. The walk ends when it is back at the start, so the current
  // window isn't activated again.
  for (std::size_t index = (current + count + step) % count; index != current; index = (index + count + step) % count) {
    const WindowContext& window = *candidates[index];
    if (!window.isVisible() || window.isMiniaturised()) continue;
    activate(window);
    return true;
  }
  return false;
}

bool setTabTitle(const ActionRequest& request) {
  std::optional<std::string> title = utf8Text(request.payload.set_tab_title.title);
  if (!title) return false;
  // An empty title asks for the override to be removed, which the window is told as none.
  if (title->empty()) title.reset();
  return windowOf(request).setTabTitleOverride(std::move(title));
}

bool promptTitle(const ActionRequest& request) {
  const bool tab = request.payload.prompt_title == NIMBREL_PROMPT_TITLE_TAB;
  // With an app target there is no pane to ask, so the tab prompt goes to the main or key window.
  // The pane's title prompt has no such fallback.
  if (!request.surfaceTarget) {
    if (tab) {
      const WindowContext* const window = mainOrKeyWindow();
      return window != nullptr && window->promptTabTitle();
    }
    actionLog.error("set title prompt does nothing with an app target");
    return false;
  }
  if (request.model == nullptr) return false;
  if (tab) return windowOf(request).promptTabTitle();
  request.model->promptTitle();
  return true;
}

bool toggleFloatWindow(const ActionRequest& request) {
  const std::int32_t mode = request.payload.float_window;
  if (!isToggleMode(mode)) return true;
  if (!request.surfaceTarget) {
    actionLog.error("toggle float window does nothing with an app target");
    return true;
  }
  if (request.model == nullptr) return true;
  const WindowContext& window = windowOf(request);
  const std::optional<bool> floating = window.floating();
  // None means there is no floating state to change, so neither the window nor the menu item is
  // touched.
  if (!floating) return true;
  // Mode 0 floats, mode 2 flips the present state and the remaining mode stops floating. On a
  // floating window mode 2 gives false, while mode 0 gives true again.
  const bool floats = mode == 0 || (mode == 2 && !*floating);
  window.setFloating(floats);
  if (AppDelegateActions* const delegate = AppDelegateActions::installed()) delegate->syncFloatOnTopMenu(floats);
  return true;
}

}  // namespace vorlix::action_dispatch
