#pragma once

// One runtime action as its handler sees it, and the handlers of the pane's
// state reports, for the dispatch table.

#include <nimbrel/nimbrel.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Logger.h"
#include "base/UserInfo.h"

namespace vorlix {

class App;
class SurfaceViewModel;

namespace action_dispatch {

inline constexpr Logger actionLog{"nimbrel"};

struct ActionRequest {
  nimbrel_app_t app;
  bool surfaceTarget;
  // Null for the app, and the pane of the surface while it lives.
  nimbrel_surface_t surface;
  SurfaceViewModel* model;
  const nimbrel_action_u& payload;
};

// Surface handlers are called with a pane; the others check what they need.
using Handler = bool (*)(const ActionRequest&);

// The application object of the core app, when it has one.
App* appOf(nimbrel_app_t app);
void postFrom(const SurfaceViewModel& model, std::string_view name, const UserInfo& userInfo = {});
// None for a null pointer and for bytes that are not UTF-8.
std::optional<std::string> utf8Text(const char* bytes, std::size_t length);
std::optional<std::string> utf8Text(const char* text);
// The payload's on, off and toggle: 0, 1 and 2.
inline bool isToggleMode(std::int32_t mode) { return mode >= 0 && mode <= 2; }

// The application's side: its delegate, its undo manager and its windows.
bool quit(const ActionRequest& request);
bool closeAllWindows(const ActionRequest& request);
bool toggleQuickTerminal(const ActionRequest& request);
bool toggleVisibility(const ActionRequest& request);
bool checkForUpdates(const ActionRequest& request);
bool undo(const ActionRequest& request);
bool redo(const ActionRequest& request);
// Actions the application leaves to the core: false, so that the core
// applies its own fallback.
bool leaveToCore(const ActionRequest& request);

// Windows, tabs and splits: new ones for the app and from a pane, and the
// pane's window's.
bool newWindow(const ActionRequest& request);
bool newTab(const ActionRequest& request);
bool newWindowFromPane(const ActionRequest& request);
bool newTabFromPane(const ActionRequest& request);
bool newSplit(const ActionRequest& request);
bool toggleFullscreen(const ActionRequest& request);
bool moveTab(const ActionRequest& request);
bool gotoTab(const ActionRequest& request);
bool gotoSplit(const ActionRequest& request);
bool resizeSplit(const ActionRequest& request);
bool toggleSplitZoom(const ActionRequest& request);
bool setTabTitle(const ActionRequest& request);
// Either target.
bool gotoWindow(const ActionRequest& request);
bool promptTitle(const ActionRequest& request);
bool toggleFloatWindow(const ActionRequest& request);

// The desktop's side: notifications, finished commands and opening links
// and the configuration.
bool desktopNotification(const ActionRequest& request);
bool commandFinished(const ActionRequest& request);
// Either target.
bool openUrl(const ActionRequest& request);
bool openConfig(const ActionRequest& request);

// The pane's own rows.
bool closeTab(const ActionRequest& request);
bool toggleBackgroundOpacity(const ActionRequest& request);
bool initialSize(const ActionRequest& request);
bool scrollbar(const ActionRequest& request);
bool inspector(const ActionRequest& request);
bool setTitle(const ActionRequest& request);
bool pwd(const ActionRequest& request);
bool mouseShape(const ActionRequest& request);
bool mouseVisibility(const ActionRequest& request);
bool rendererHealth(const ActionRequest& request);
bool readonly(const ActionRequest& request);
bool copyTitle(const ActionRequest& request);

// The pane's state reports.
bool cellSize(const ActionRequest& request);
bool mouseOverLink(const ActionRequest& request);
bool progressReport(const ActionRequest& request);
bool keySequence(const ActionRequest& request);
bool keyTable(const ActionRequest& request);
bool colorChange(const ActionRequest& request);
bool startSearch(const ActionRequest& request);
bool endSearch(const ActionRequest& request);
bool searchTotal(const ActionRequest& request);
bool searchSelected(const ActionRequest& request);
bool showChildExited(const ActionRequest& request);
// Either target.
bool secureInput(const ActionRequest& request);
bool reloadConfig(const ActionRequest& request);
bool configChange(const ActionRequest& request);

}  // namespace action_dispatch

}  // namespace vorlix
