/*
 * Fills the core's runtime record with plain functions that turn a userdata pointer back into an
 * object. For the wakeup the userdata is the app itself; for the clipboard and close callbacks it
 * is a surface's, looked up through `SurfaceViewModel::fromUserdata` and dropped when no pane
 * answers. Actions go straight to `dispatchAction`.
 */
#include "bridge/AppCallbacks.h"

#include <memory>
#include <string>

#include "bridge/ActionDispatch.h"
#include "bridge/App.h"
#include "bridge/ClipboardCallbacks.h"
#include "bridge/SurfacePlatform.h"
#include "bridge/SurfaceViewModel.h"

namespace vorlix {

namespace {

// Any thread.
void wakeup(void* userdata) { static_cast<App*>(userdata)->wakeUp(); }

// The core calls these with the userdata of a surface whose pane may have
// gone while another holder kept the surface: then nobody answers.
bool readClipboard(void* userdata, int32_t kind, void* state) {
  SurfaceViewModel* const pane = SurfaceViewModel::fromUserdata(userdata);
  // False without a pane, and the request is then not completed here. The call passes a pane
  // reference, which selects the handler and not this function again. The handler's completion
  // passes false as the confirmed flag.
  return pane != nullptr && readClipboard(*pane, kind, state, [](nimbrel_surface_t surface, const std::string& text,
                                                                 void* request) {
           nimbrel_surface_complete_clipboard_request(surface, text.c_str(), request, false);
         });
}

void confirmReadClipboard(void* userdata, const char* text, void* state, int32_t request) {
  if (SurfaceViewModel* pane = SurfaceViewModel::fromUserdata(userdata)) confirmReadClipboard(*pane, text, state, request);
}

void writeClipboard(void* userdata, int32_t kind, const nimbrel_clipboard_content_s* contents, size_t count,
                    bool confirm) {
  if (SurfaceViewModel* pane = SurfaceViewModel::fromUserdata(userdata)) {
    writeClipboard(*pane, kind, contents, count, confirm);
  }
}

void closeSurface(void* userdata, bool processAlive) {
  if (SurfaceViewModel* pane = SurfaceViewModel::fromUserdata(userdata)) requestSurfaceClose(*pane, processAlive);
}

}  // namespace

nimbrel_runtime_config_s runtimeConfig(App* app) {
  nimbrel_runtime_config_s runtime{};
  // A raw pointer that holds no share of the app: it must stay valid as long as the core can call
  // back, which is why `App::~App` frees the core app.
  runtime.userdata = app;
  runtime.supports_selection_clipboard = SurfacePlatform::supportsSelection();
  runtime.wakeup_cb = wakeup;
  runtime.action_cb = dispatchAction;
  runtime.read_clipboard_cb = readClipboard;
  runtime.confirm_read_clipboard_cb = confirmReadClipboard;
  runtime.write_clipboard_cb = writeClipboard;
  runtime.close_surface_cb = closeSurface;
  return runtime;
}

}  // namespace vorlix
