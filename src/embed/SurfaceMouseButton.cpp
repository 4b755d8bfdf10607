// A mouse button from the application.

#include <nimbrel/nimbrel.h>

#include "embed/Guard.h"
#include "embed/SurfaceHandle.h"
#include "platform/log/Log.h"

using namespace nimbrel;

namespace {

void logButtonFailure(Error error) noexcept {
  log(Level::error, "embedded_window", "error in mouse button callback err={}", error);
}

}  // namespace

extern "C" {

// State and button come as plain integers: C may pass any value, which a
// C++ enumeration of this range could not hold.
bool nimbrel_surface_mouse_button(nimbrel_surface_t surface, int32_t state, int32_t button, int32_t mods) noexcept {
  return embed::guarded(false, logButtonFailure, [&] {
    // Values past the enumerations would index past the button states.
    if ((state != NIMBREL_MOUSE_RELEASE && state != NIMBREL_MOUSE_PRESS) || button < NIMBREL_MOUSE_UNKNOWN ||
        button > NIMBREL_MOUSE_ELEVEN) {
      logButtonFailure(Error::InvalidValue);
      return false;
    }
    const Result<bool> consumed = embed::SurfaceHandle::coreOf(surface).handleMouseButton(
        input::MouseButtonState(state), input::MouseButton(button), input::Mods{std::uint16_t(mods)});
    if (!consumed) {
      logButtonFailure(consumed.error());
      return false;
    }
    return *consumed;
  });
}
}
