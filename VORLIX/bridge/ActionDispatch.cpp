/*
 * Answers the core's actions on the main thread by looking up the action's tag in a table built at
 * compile time. `dispatchAction` refuses unknown targets and tags, resolves the surface to its
 * pane and bundles both with the action in an `ActionRequest`. The row then decides whether one
 * handler serves both targets or each target takes its own path, which may call a handler, post a
 * notification or log. The row also settles whether a surface handler's result reaches the core.
 */
#include "bridge/ActionDispatch.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "base/MainThread.h"
#include "bridge/ActionDispatchHandlers.h"
#include "bridge/ActionNames.h"
#include "bridge/SurfaceViewModel.h"

namespace vorlix {

using namespace action_dispatch;

namespace {

// How one tag is answered. A row with `any` leaves everything to it. Else
// the app target logs `appLog`, when there is one, unless `app` handles it;
// a surface target needs its pane and then posts `post` with the pane as
// sender, or calls `surface`; a row with neither leaves the action to the
// core. Rows not marked `result` answer true whatever happened; a result
// row answers false where nothing handled it.
struct Row {
  // Stays false for a tag that gets no row below, and such a tag is refused as unknown.
  bool known = false;
  bool result = false;
  std::string_view appLog = {};
  // Looked at before `surface`, so a row that set both would not have its handler called.
  std::string_view post = {};
  Handler surface = nullptr;
  Handler app = nullptr;
  Handler any = nullptr;
};

// Bounds the table: a tag at or above it is refused when dispatched, and a row written there would
// keep the table's constant evaluation from compiling.
constexpr std::size_t tag_count = 65;

// These helpers fill `Row` by position, so a change to the order of its fields must be carried
// over here. With this one a surface target answers true whatever the handler returns.
constexpr Row surfaceRow(std::string_view appLog, Handler surface) { return {true, false, appLog, {}, surface}; }
constexpr Row postRow(std::string_view appLog, std::string_view name) { return {true, false, appLog, name}; }
// Differs from `surfaceRow` in `result` alone: the handler's false reaches the core, and an app
// target or a missing pane answers false too.
constexpr Row resultRow(std::string_view appLog, Handler surface) { return {true, true, appLog, {}, surface}; }
constexpr Row anyRow(Handler any) { return {true, false, {}, {}, nullptr, nullptr, any}; }

// The lambda runs at compile time, so a handler or notification name used in a row has to be a
// constant expression. Rows are set by tag, which leaves their order here free.
constexpr std::array<Row, tag_count> action_rows = [] {
  std::array<Row, tag_count> rows{};
  rows[NIMBREL_ACTION_QUIT] = anyRow(quit);
  // Each target has its own handler. A surface target answers true whatever `newWindowFromPane`
  // returns, while an app target passes on what `newWindow` returns.
  rows[NIMBREL_ACTION_NEW_WINDOW] = {.known = true, .surface = newWindowFromPane, .app = newWindow};
  rows[NIMBREL_ACTION_NEW_TAB] = {.known = true, .surface = newTabFromPane, .app = newTab};
  rows[NIMBREL_ACTION_CLOSE_TAB] = surfaceRow("close tabs does nothing with an app target", closeTab);
  rows[NIMBREL_ACTION_NEW_SPLIT] = surfaceRow("new split does nothing with an app target", newSplit);
  rows[NIMBREL_ACTION_CLOSE_ALL_WINDOWS] = anyRow(closeAllWindows);
  rows[NIMBREL_ACTION_TOGGLE_MAXIMIZE] =
      postRow("toggle maximize does nothing with an app target", Notifications::maximizeDidToggle);
  rows[NIMBREL_ACTION_TOGGLE_FULLSCREEN] = surfaceRow("toggle fullscreen does nothing with an app target", toggleFullscreen);
  // The row makes the tag known; without it the action would be logged as an error and
  // `leaveToCore` would not be asked.
  rows[NIMBREL_ACTION_TOGGLE_TAB_OVERVIEW] = anyRow(leaveToCore);
  rows[NIMBREL_ACTION_TOGGLE_WINDOW_DECORATIONS] = anyRow(leaveToCore);
  rows[NIMBREL_ACTION_TOGGLE_QUICK_TERMINAL] = anyRow(toggleQuickTerminal);
  rows[NIMBREL_ACTION_TOGGLE_COMMAND_PALETTE] =
      postRow("toggle command palette does nothing with an app target", Notifications::commandPaletteDidToggle);
  rows[NIMBREL_ACTION_TOGGLE_VISIBILITY] = anyRow(toggleVisibility);
  rows[NIMBREL_ACTION_TOGGLE_BACKGROUND_OPACITY] =
      surfaceRow("toggle background opacity does nothing with an app target", toggleBackgroundOpacity);
  rows[NIMBREL_ACTION_MOVE_TAB] = resultRow("move tab does nothing with an app target", moveTab);
  rows[NIMBREL_ACTION_GOTO_TAB] = resultRow("goto tab does nothing with an app target", gotoTab);
  rows[NIMBREL_ACTION_GOTO_SPLIT] = resultRow("goto split does nothing with an app target", gotoSplit);
  rows[NIMBREL_ACTION_GOTO_WINDOW] = anyRow(gotoWindow);
  rows[NIMBREL_ACTION_RESIZE_SPLIT] = resultRow("resize split does nothing with an app target", resizeSplit);
  rows[NIMBREL_ACTION_EQUALIZE_SPLITS] =
      postRow("equalize splits does nothing with an app target", Notifications::didEqualizeSplits);
  rows[NIMBREL_ACTION_TOGGLE_SPLIT_ZOOM] = resultRow("toggle split zoom does nothing with an app target", toggleSplitZoom);
  // An app target answers false without a log line; a surface with a pane posts and answers true.
  rows[NIMBREL_ACTION_PRESENT_TERMINAL] = {.known = true, .result = true, .post = Notifications::presentTerminal};
  rows[NIMBREL_ACTION_RESERVED_22] = anyRow(leaveToCore);
  rows[NIMBREL_ACTION_RESET_WINDOW_SIZE] =
      postRow("reset window size does nothing with an app target", Notifications::resetWindowSize);
  rows[NIMBREL_ACTION_INITIAL_SIZE] = surfaceRow("initial size does nothing with an app target", initialSize);
  // An empty log text means that an app target is answered true in silence.
  rows[NIMBREL_ACTION_CELL_SIZE] = surfaceRow({}, cellSize);
  rows[NIMBREL_ACTION_SCROLLBAR] = surfaceRow("scrollbar does nothing with an app target", scrollbar);
  rows[NIMBREL_ACTION_INSPECTOR] = surfaceRow("toggle inspector does nothing with an app target", inspector);
  rows[NIMBREL_ACTION_REDRAW_INSPECTOR] = postRow({}, Notifications::inspectorNeedsDisplay);
  rows[NIMBREL_ACTION_DESKTOP_NOTIFICATION] =
      surfaceRow("desktop notification does nothing with an app target", desktopNotification);
  rows[NIMBREL_ACTION_SET_TITLE] = surfaceRow("set title does nothing with an app target", setTitle);
  rows[NIMBREL_ACTION_SET_TAB_TITLE] = resultRow("set tab title does nothing with an app target", setTabTitle);
  rows[NIMBREL_ACTION_PROMPT_TITLE] = anyRow(promptTitle);
  rows[NIMBREL_ACTION_PWD] = surfaceRow("pwd change does nothing with an app target", pwd);
  rows[NIMBREL_ACTION_MOUSE_SHAPE] = surfaceRow("set mouse shapes nothing with an app target", mouseShape);
  rows[NIMBREL_ACTION_MOUSE_VISIBILITY] = surfaceRow({}, mouseVisibility);
  rows[NIMBREL_ACTION_MOUSE_OVER_LINK] = surfaceRow("mouse over link does nothing with an app target", mouseOverLink);
  rows[NIMBREL_ACTION_RENDERER_HEALTH] = surfaceRow({}, rendererHealth);
  rows[NIMBREL_ACTION_OPEN_CONFIG] = anyRow(openConfig);
  rows[NIMBREL_ACTION_QUIT_TIMER] = anyRow(leaveToCore);
  rows[NIMBREL_ACTION_FLOAT_WINDOW] = anyRow(toggleFloatWindow);
  rows[NIMBREL_ACTION_SECURE_INPUT] = anyRow(secureInput);
  rows[NIMBREL_ACTION_KEY_SEQUENCE] = surfaceRow("key sequence does nothing with an app target", keySequence);
  rows[NIMBREL_ACTION_KEY_TABLE] = surfaceRow("key table does nothing with an app target", keyTable);
  rows[NIMBREL_ACTION_COLOR_CHANGE] = surfaceRow("color change does nothing with an app target", colorChange);
  rows[NIMBREL_ACTION_RELOAD_CONFIG] = anyRow(reloadConfig);
  rows[NIMBREL_ACTION_CONFIG_CHANGE] = anyRow(configChange);
  rows[NIMBREL_ACTION_CLOSE_WINDOW] =
      postRow("close window does nothing with an app target", Notifications::closeWindow);
  rows[NIMBREL_ACTION_RING_BELL] = postRow("ring bell does nothing with an app target", Notifications::bellDidRing);
  // With neither `surface` nor `post`, a surface target answers false with or without a pane; an
  // app target gets the handler's own answer.
  rows[NIMBREL_ACTION_UNDO] = {.known = true, .result = true, .app = undo};
  rows[NIMBREL_ACTION_REDO] = {.known = true, .result = true, .app = redo};
  rows[NIMBREL_ACTION_CHECK_FOR_UPDATES] = anyRow(checkForUpdates);
  rows[NIMBREL_ACTION_OPEN_URL] = anyRow(openUrl);
  rows[NIMBREL_ACTION_SHOW_CHILD_EXITED] = resultRow({}, showChildExited);
  rows[NIMBREL_ACTION_PROGRESS_REPORT] =
      surfaceRow("progress report does nothing with an app target", progressReport);
  rows[NIMBREL_ACTION_COMMAND_FINISHED] = surfaceRow("command finished does nothing with an app target", commandFinished);
  rows[NIMBREL_ACTION_START_SEARCH] = surfaceRow("start_search does nothing with an app target", startSearch);
  // Unlike the row for starting a search, this one passes the handler's answer back to the core.
  rows[NIMBREL_ACTION_END_SEARCH] = resultRow("end_search does nothing with an app target", endSearch);
  rows[NIMBREL_ACTION_SEARCH_TOTAL] = surfaceRow("search_total does nothing with an app target", searchTotal);
  rows[NIMBREL_ACTION_SEARCH_SELECTED] =
      surfaceRow("search_selected does nothing with an app target", searchSelected);
  rows[NIMBREL_ACTION_READONLY] = surfaceRow("set readonly does nothing with an app target", readonly);
  rows[NIMBREL_ACTION_COPY_TITLE_TO_CLIPBOARD] = resultRow({}, copyTitle);
  return rows;
}();

bool answerForSurface(const Row& row, const ActionRequest& request) {
  // Without a pane there is no sender to post from and nothing to hand the handler, so a result
  // row says false and the others still say true.
  if (request.model == nullptr) return !row.result;
  if (!row.post.empty()) {
    postFrom(*request.model, row.post);
    return true;
  }
  // Reached by rows such as undo, which serve the app target alone; the answer is false whatever
  // `result` says.
  if (row.surface == nullptr) return false;
  const bool handled = row.surface(request);
  return row.result ? handled : true;
}

bool answerForApp(const Row& row, const ActionRequest& request) {
  // The app handler's answer goes back unchanged, even from a row not marked `result`, and
  // `appLog` is then not written.
  if (row.app != nullptr) return row.app(request);
  if (!row.appLog.empty()) actionLog.error("{}", row.appLog);
  return !row.result;
}

// Gives null for an app target, so a handler in an `any` row can meet a request without a pane.
SurfaceViewModel* modelOf(nimbrel_surface_t surface) {
  return surface != nullptr ? SurfaceViewModel::fromUserdata(nimbrel_surface_userdata(surface)) : nullptr;
}

}  // namespace

bool dispatchAction(nimbrel_app_t app, nimbrel_target_s target, nimbrel_action_s action) {
  assertMainThread("dispatchAction");
  if (target.tag != NIMBREL_TARGET_APP && target.tag != NIMBREL_TARGET_SURFACE) {
    actionLog.error("unknown action target={}", static_cast<std::uint32_t>(target.tag));
    return false;
  }
  const auto tag = static_cast<std::uint32_t>(action.tag);
  // The bound is tested first, so the table is not indexed out of range; the unsigned cast turns a
  // negative tag into a large one that fails the test too.
  if (tag >= tag_count || !action_rows[tag].known) {
    actionLog.error("unknown action action={}", tag);
    return false;
  }
  const bool surfaceTarget = target.tag == NIMBREL_TARGET_SURFACE;
  const nimbrel_surface_t surface = surfaceTarget ? target.surface : nullptr;
  const ActionRequest request{app, surfaceTarget, surface, modelOf(surface), action.action};
  const Row& row = action_rows[tag];
  // Comes before the split by target, and the handler's answer is final: neither `result` nor a
  // missing pane changes it.
  if (row.any != nullptr) return row.any(request);
  return surfaceTarget ? answerForSurface(row, request) : answerForApp(row, request);
}

}  // namespace vorlix
