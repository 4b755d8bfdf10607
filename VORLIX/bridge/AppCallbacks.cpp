#include "bridge/AppCallbacks.h"

#include <memory>

#include "bridge/ActionDispatch.h"
#include "bridge/App.h"
#include "bridge/SurfaceViewModel.h"

namespace vorlix {

namespace {

// Any thread: one tick a wakeup, each holding the app weakly.
void wakeup(void* userdata) {
  App& app = *static_cast<App*>(userdata);
  app.queue().post([weak = app.weak_from_this()] {
    if (const std::shared_ptr<App> alive = weak.lock()) alive->appTick();
  });
}

// The clipboards are not served yet: nothing to answer with, nothing written.
bool readClipboard(void*, int32_t, void*) { return false; }
void confirmReadClipboard(void*, const char*, void*, int32_t) {}
void writeClipboard(void*, int32_t, const nimbrel_clipboard_content_s*, size_t, bool) {}

void closeSurface(void* userdata, bool needs_confirm) {
  if (SurfaceViewModel* model = SurfaceViewModel::fromUserdata(userdata)) model->requestClose(needs_confirm);
}

}  // namespace

nimbrel_runtime_config_s runtimeConfig(App* app) {
  nimbrel_runtime_config_s runtime{};
  runtime.userdata = app;
  runtime.supports_selection_clipboard = true;
  runtime.wakeup_cb = wakeup;
  runtime.action_cb = dispatchAction;
  runtime.read_clipboard_cb = readClipboard;
  runtime.confirm_read_clipboard_cb = confirmReadClipboard;
  runtime.write_clipboard_cb = writeClipboard;
  runtime.close_surface_cb = closeSurface;
  return runtime;
}

}  // namespace vorlix
