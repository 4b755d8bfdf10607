/*
 * Owns a core surface and its host, and passes text, keys and actions to the core on the main
 * thread. Text and keys are announced to listeners first, then sent. Destruction only queues the
 * free, so the surface lives on until the host's queue reaches it.
 */
#include "bridge/Surface.h"

#include <utility>

#include "base/MainThread.h"
#include "base/Utf8.h"
#include "bridge/AllocatedString.h"
#include "bridge/CoreSurfaceRequests.h"
#include "bridge/PaneOutputTap.h"

namespace vorlix {

Surface::Surface(nimbrel_surface_t surface, std::unique_ptr<SurfaceHost> host)
    : surface_(surface), host_(std::move(host)) {}

Surface::~Surface() {
  // The host outlives the surface: the core calls it until the free returns.
  host_->queue().post([surface = surface_, host = std::shared_ptr<SurfaceHost>(std::move(host_))] {
    // Subscriptions that outlive the surface must never reach it.
    PaneOutputTap::shared().surfaceWillFree(surface);
    // `host` is held by this task, so it is still there for calls made during the free.
    nimbrel_surface_free(surface);
  });
}

void Surface::sendText(std::string_view text) {
  assertMainThread("Surface::sendText");
  textSent.emit(text);
  // A string_view need not end in a null character; the copy does.
  const std::string terminated(text);
  nimbrel_surface_text(surface_, terminated.c_str(), terminated.size());
}

void Surface::sendKeyEvent(const Input::KeyEvent& event) {
  assertMainThread("Surface::sendKeyEvent");
  keyEventSent.emit(event);
  const nimbrel_input_key_s key = Input::toCore(event);
  nimbrel_surface_key(surface_, &key);
}

bool Surface::perform(std::string_view action) {
  assertMainThread("Surface::perform");
  return CoreSurfaceRequests::installed().bindingAction(surface_, action);
}

std::optional<std::string> Surface::ttyName() const {
  assertMainThread("Surface::ttyName");
  const AllocatedString name(nimbrel_surface_tty_name(surface_));
  const std::string_view path = name.string();
  if (path.empty() || !isValidUtf8(path)) return std::nullopt;
  // Copied because `path` only views text that `name` holds.
  return std::string(path);
}

}  // namespace vorlix
