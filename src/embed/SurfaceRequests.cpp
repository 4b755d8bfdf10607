// What the application asks of a surface for its windows: to close, to
// split or move between splits, to perform a binding action given as text,
// to take the answer to a clipboard request; and of the app, to blur a
// window's background. None marks the thread for a crash report.

#include <nimbrel/nimbrel.h>

#include <string_view>

#include "embed/Guard.h"
#include "embed/SurfaceHandle.h"
#include "input/Action.h"
#include "input/ActionText.h"
#include "platform/log/ErrorMessages.h"
#include "platform/log/Log.h"
#include "surface/EmbeddedApp.h"
#include "surface/RuntimeSenders.h"

using namespace nimbrel;
using embed::failedIn;
using embed::SurfaceHandle;
using surface::RuntimeActionTag;

namespace {

// Raises `tag` with `payload` to the surface, when `direction` is one of
// the enumeration's values 0 to `last`; another is logged and raises nothing.
template <RuntimeActionTag tag>
void raiseSplitRequest(const char* entry, nimbrel_surface_t surface, std::int32_t direction, std::int32_t last,
                       surface::RuntimeAction::PayloadOf<tag> payload = {}) noexcept {
  embed::guarded(failedIn(entry), [&] {
    if (direction < 0 || direction > last) return error_log::entryPointFailed(entry, Error::InvalidValue);
    surface::raise<tag>(SurfaceHandle::coreOf(surface), payload);
  });
}

}  // namespace

extern "C" {

void nimbrel_surface_request_close(nimbrel_surface_t surface) noexcept {
  embed::guarded(failedIn("nimbrel_surface_request_close"), [&] { SurfaceHandle::coreOf(surface).close(); });
}

// Directions come as plain integers: C may pass any value, which the C++
// enumerations of these ranges could not hold.
void nimbrel_surface_split(nimbrel_surface_t surface, int32_t direction) noexcept {
  raiseSplitRequest<RuntimeActionTag::new_split>("nimbrel_surface_split", surface, direction, NIMBREL_SPLIT_UP,
                                                 nimbrel_action_split_direction_e(direction));
}

void nimbrel_surface_split_focus(nimbrel_surface_t surface, int32_t direction) noexcept {
  raiseSplitRequest<RuntimeActionTag::goto_split>("nimbrel_surface_split_focus", surface, direction,
                                                  NIMBREL_GOTO_SPLIT_RIGHT,
                                                  input::Binding::SplitFocusDirection(direction));
}

void nimbrel_surface_split_resize(nimbrel_surface_t surface, int32_t direction,
                                  uint16_t amount) noexcept {
  raiseSplitRequest<RuntimeActionTag::resize_split>(
      "nimbrel_surface_split_resize", surface, direction, NIMBREL_RESIZE_SPLIT_RIGHT,
      {.direction = input::Binding::SplitResizeDirection(direction), .amount = amount});
}

void nimbrel_surface_split_equalize(nimbrel_surface_t surface) noexcept {
  embed::guarded(failedIn("nimbrel_surface_split_equalize"),
                 [&] { surface::raise<RuntimeActionTag::equalize_splits>(SurfaceHandle::coreOf(surface)); });
}

bool nimbrel_surface_binding_action(nimbrel_surface_t surface, const char* action, uintptr_t len) noexcept {
  return embed::guarded(false, failedIn("nimbrel_surface_binding_action"), [&] {
    const std::string_view text = action == nullptr ? std::string_view() : std::string_view(action, len);
    const Result<input::Binding::Action> parsed = input::Binding::Action::parse(text);
    if (!parsed) {
      error_log::bindingActionParseFailed(text, parsed.error());
      return false;
    }
    const Result<bool> performed = SurfaceHandle::coreOf(surface).performBindingAction(*parsed);
    if (!performed) {
      error_log::bindingActionPerformFailed(*parsed, performed.error());
      return false;
    }
    return *performed;
  });
}

void nimbrel_surface_complete_clipboard_request(nimbrel_surface_t surface, const char* text, void* state,
                                                bool confirmed) noexcept {
  embed::guarded(error_log::clipboardCompleteFailed, [&] {
    const Result<void> completed = SurfaceHandle::coreOf(surface).completeClipboardRequest(text, state, confirmed);
    if (!completed) error_log::clipboardCompleteFailed(completed.error());
  });
}

// The window server here offers no background blur to ask for.
void nimbrel_set_window_background_blur(nimbrel_app_t app, void*) noexcept {
  embed::guarded(failedIn("nimbrel_set_window_background_blur"), [&] {
    if (surface::EmbeddedApp::fromHandle(app).config->background_opacity >= 1) return;
    log(Level::info, "embedded_window", "background-blur is not supported on this platform, the window stays unblurred");
  });
}
}
