/*
 * Carries out the actions aimed at a single pane, either by changing its SurfaceViewModel directly
 * or by posting a notification with the pane as sender for its window to act on. The posting and
 * text helpers shared with the other handlers are defined here too. Nearly all handlers answer
 * true even when the payload is unusable and nothing changes; copying the title is the one that
 * can hand its action back to the core.
 */
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/NotificationCenter.h"
#include "base/Utf8.h"
#include "bridge/ActionDispatchHandlers.h"
#include "bridge/ActionNames.h"
#include "bridge/BridgeTypes.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/Pasteboard.h"

namespace vorlix::action_dispatch {

namespace {

// By close-tab mode.
constexpr std::array<std::string_view, 3> close_tab_names{
    Notifications::closeTab, Notifications::closeOtherTabs, Notifications::closeTabsOnTheRight};

}  // namespace

void postFrom(const SurfaceViewModel& model, std::string_view name, const UserInfo& userInfo) {
  NotificationCenter::shared().post(name, &model, userInfo);
}

std::optional<std::string> utf8Text(const char* bytes, std::size_t length) {
  if (bytes == nullptr) return std::nullopt;
  const std::string_view text(bytes, length);
  // Text is taken whole or not at all: one bad byte rejects it, and nothing is repaired or cut
  // short.
  if (!isValidUtf8(text)) return std::nullopt;
  return std::string(text);
}

std::optional<std::string> utf8Text(const char* text) {
  // The null check has to come before strlen, which may not be given a null pointer.
  return text != nullptr ? utf8Text(text, std::strlen(text)) : std::nullopt;
}

bool closeTab(const ActionRequest& request) {
  // The unsigned conversion turns a negative mode into a very large one, so a single comparison
  // covers both ends of the table. Mode 1 posts closeOtherTabs; mode 3 or -1 posts nothing.
  const auto mode = static_cast<std::uint32_t>(request.payload.close_tab);
  if (mode < close_tab_names.size()) postFrom(*request.model, close_tab_names[mode]);
  return true;
}

bool toggleBackgroundOpacity(const ActionRequest& request) {
  request.model->windowContext->toggleBackgroundOpacity();
  return true;
}

bool initialSize(const ActionRequest& request) {
  const nimbrel_action_initial_size_s& size = request.payload.initial_size;
  request.model->initialSize = Size{static_cast<double>(size.width), static_cast<double>(size.height)};
  return true;
}

bool scrollbar(const ActionRequest& request) {
  const nimbrel_action_scrollbar_s& bar = request.payload.scrollbar;
  postFrom(*request.model, Notifications::didUpdateScrollbar,
           {{std::string(UserInfoKeys::scrollbar), Action::Scrollbar{bar.total, bar.offset, bar.len}}});
  return true;
}

bool inspector(const ActionRequest& request) {
  postFrom(*request.model, Notifications::didControlInspector,
           {{std::string(UserInfoKeys::mode), request.payload.inspector}});
  return true;
}

bool rendererHealth(const ActionRequest& request) {
  postFrom(*request.model, Notifications::didUpdateRendererHealth,
           {{std::string(UserInfoKeys::health), request.payload.renderer_health}});
  return true;
}

bool readonly(const ActionRequest& request) {
  // Reduced to a bool, so any value other than the "on" constant is reported as not read-only.
  postFrom(*request.model, Notifications::didChangeReadonly,
           {{std::string(UserInfoKeys::readonly), request.payload.readonly == NIMBREL_READONLY_ON}});
  return true;
}

bool setTitle(const ActionRequest& request) {
  // Bad text leaves the previous title in place.
  if (std::optional<std::string> title = utf8Text(request.payload.set_title.title)) {
    request.model->setTitleFromTerminal(std::move(*title));
  }
  return true;
}

bool pwd(const ActionRequest& request) {
  // An unreadable path likewise keeps the last known directory instead of clearing it.
  if (std::optional<std::string> path = utf8Text(request.payload.pwd.pwd)) request.model->pwd.set(std::move(path));
  return true;
}

bool mouseShape(const ActionRequest& request) {
  request.model->setCursorShape(request.payload.mouse_shape);
  return true;
}

bool mouseVisibility(const ActionRequest& request) {
  switch (request.payload.mouse_visibility) {
    case NIMBREL_MOUSE_VISIBLE:
      request.model->setCursorVisibility(true);
      break;
    case NIMBREL_MOUSE_HIDDEN:
      request.model->setCursorVisibility(false);
      break;
    // A value outside the two known ones leaves the pointer as it is.
    default:
      break;
  }
  return true;
}

bool copyTitle(const ActionRequest& request) {
  const std::string& title = request.model->titleState.title.get();
  // Checked before the pasteboard is touched, so an untitled pane does not wipe what the user
  // copied earlier.
  if (title.empty()) return false;
  Pasteboard& pasteboard = Pasteboards::shared().general();
  pasteboard.clear();
  pasteboard.setString(title);
  return true;
}

}  // namespace vorlix::action_dispatch
