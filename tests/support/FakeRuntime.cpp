/*
 * Implements the runtime callbacks as free functions that find their way back to the fake through
 * the userdata pointer. Each one records the call first. Those that have a hook then run it, and
 * those that owe the core an answer return the scripted one. Because recording comes first, a hook
 * already sees the current call in the fake's lists.
 */
#include "support/FakeRuntime.h"

#include <algorithm>
#include <string_view>

#include "surface/EmbeddedApp.h"

namespace nimbrel::testing {

namespace {

FakeRuntime& fake(void* userdata) { return *static_cast<FakeRuntime*>(userdata); }

std::string text(const char* bytes, std::size_t length) { return std::string(std::string_view(bytes, length)); }
// A NUL-terminated string; a null one, which the core never sends, shows.
std::string text(const char* terminated) { return terminated == nullptr ? "<null>" : terminated; }

// Copies the strings while the core's pointers are still valid. The tag tells which member of the
// union is set, so only that member may be read; a tag without a case here yields an empty list.
std::vector<std::string> textsOf(const nimbrel_action_s& action) {
  const nimbrel_action_u& a = action.action;
  switch (action.tag) {
    case NIMBREL_ACTION_DESKTOP_NOTIFICATION:
      return {text(a.desktop_notification.title), text(a.desktop_notification.body)};
    case NIMBREL_ACTION_SET_TITLE:
      return {text(a.set_title.title)};
    case NIMBREL_ACTION_SET_TAB_TITLE:
      return {text(a.set_tab_title.title)};
    case NIMBREL_ACTION_PWD:
      return {text(a.pwd.pwd)};
    case NIMBREL_ACTION_START_SEARCH:
      return {text(a.start_search.needle)};
    case NIMBREL_ACTION_MOUSE_OVER_LINK:
      // The link's text comes with a length, so it is copied by count rather than up to a NUL.
      return {text(a.mouse_over_link.url, a.mouse_over_link.len)};
    case NIMBREL_ACTION_OPEN_URL:
      return {text(a.open_url.url, a.open_url.len)};
    case NIMBREL_ACTION_KEY_TABLE:
      if (a.key_table.kind != NIMBREL_KEY_TABLE_ACTIVATE) return {};
      return {text(a.key_table.name, a.key_table.len)};
    default:
      return {};
  }
}

void onWakeup(void* userdata) { ++fake(userdata).wakeups; }

bool onAction(nimbrel_app_t app, nimbrel_target_s target, nimbrel_action_s action) {
  // This callback receives the app handle instead of userdata, so the fake is reached through the
  // options the app was created with.
  FakeRuntime& runtime = fake(surface::EmbeddedApp::fromHandle(app).options.userdata);
  runtime.actions.push_back({nimbrel_target_tag_e(target.tag), target.surface, action, textsOf(action)});
  // The hook's reference points into `actions` and holds only until another action is recorded.
  if (runtime.on_action) runtime.on_action(runtime.actions.back());
  // Looked up after the hook has run, so a hook can still script the answer to the very action it
  // was given.
  const auto answer = runtime.answers.find(nimbrel_action_tag_e(action.tag));
  return answer == runtime.answers.end() ? runtime.handles_actions : answer->second;
}

bool onReadClipboard(void* userdata, std::int32_t clipboard, void* request) {
  fake(userdata).reads.push_back({Clipboard(clipboard), request});
  return fake(userdata).accepts_clipboard_reads;
}

void onConfirmReadClipboard(void* userdata, const char* text, void* request, std::int32_t kind) {
  fake(userdata).confirms.push_back({text, request, ClipboardRequestKind(kind)});
}

void onWriteClipboard(void* userdata, std::int32_t clipboard_number, const surface::ClipboardContent* contents,
                      std::size_t count, bool confirm) {
  const Clipboard clipboard{clipboard_number};
  ClipboardWrite write{clipboard, {}, confirm};
  for (std::size_t i = 0; i < count; ++i) write.contents.emplace_back(contents[i].mime, contents[i].data);
  // A write replaces all that the clipboard held, even when `confirm` is set. The contents are
  // copied here because the next line moves the record away.
  fake(userdata).clipboards[clipboard] = write.contents;
  fake(userdata).writes.push_back(std::move(write));
}

void onCloseSurface(void* userdata, bool needs_confirm) {
  fake(userdata).close_requests.push_back(needs_confirm);
  // The userdata is the fake, not the surface, so a hook that frees the surface leaves the
  // recorder intact.
  if (fake(userdata).on_close_surface) fake(userdata).on_close_surface();
}

}  // namespace

FakeRuntime::FakeRuntime(bool supports_selection_clipboard) {
  // The options hold this object's address, so the fake must outlive the app that uses them.
  options = {
      .userdata = this,
      .supports_selection_clipboard = supports_selection_clipboard,
      .wakeup_cb = onWakeup,
      .action_cb = onAction,
      .read_clipboard_cb = onReadClipboard,
      .confirm_read_clipboard_cb = onConfirmReadClipboard,
      .write_clipboard_cb = onWriteClipboard,
      .close_surface_cb = onCloseSurface,
  };
}

// Returns copies in recorded order, which stay usable when later actions make the list grow.
std::vector<RecordedAction> FakeRuntime::actionsTagged(nimbrel_action_tag_e tag) const {
  std::vector<RecordedAction> tagged;
  std::ranges::copy_if(actions, std::back_inserter(tagged),
                       [&](const RecordedAction& recorded) { return recorded.action.tag == tag; });
  return tagged;
}

}  // namespace nimbrel::testing
