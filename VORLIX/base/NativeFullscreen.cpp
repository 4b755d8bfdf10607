#include "base/NativeFullscreen.h"

#include <utility>

namespace vorlix {

std::unique_ptr<NativeFullscreen> NativeFullscreen::make(std::shared_ptr<FullscreenWindow> window) {
  if (!window->canGoFullscreen()) return nullptr;
  return std::unique_ptr<NativeFullscreen>(new NativeFullscreen(std::move(window)));
}

// The notices and the delegate's call come with the window manager's answer.
void NativeFullscreen::enter() {
  if (!window().isNativeFullscreen()) window().toggleNativeFullscreen();
}

void NativeFullscreen::exit() {
  if (window().isNativeFullscreen()) window().toggleNativeFullscreen();
}

}  // namespace vorlix
