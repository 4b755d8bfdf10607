// The pointer side of a surface: whether the program took the mouse, and
// the pointer's moves, scrolls and force-touch stages from the application.

#include <nimbrel/nimbrel.h>

#include <cmath>
#include <mutex>

#include "embed/Guard.h"
#include "embed/SurfaceHandle.h"
#include "platform/log/ErrorMessages.h"
#include "platform/log/Log.h"

using namespace nimbrel;
using embed::SurfaceHandle;
using surface::CoreSurface;

namespace {

// The bit of the scroll mods set for a delta in pixels; the momentum phase
// above it changes nothing.
constexpr nimbrel_input_scroll_mods_t precise_scroll_bit = 1;

}  // namespace

extern "C" {

bool nimbrel_surface_mouse_captured(nimbrel_surface_t surface) noexcept {
  const auto failed = [](Error error) { error_log::entryPointFailed("nimbrel_surface_mouse_captured", error); };
  return embed::guarded(false, failed, [&] {
    CoreSurface& core = SurfaceHandle::coreOf(surface);
    const std::lock_guard lock(core.renderer_state_mutex);
    return core.terminal.flags.mouse_event != terminal::MouseEvents::none;
  });
}

void nimbrel_surface_mouse_pos(nimbrel_surface_t surface, double x, double y, int32_t mods) noexcept {
  embed::guarded(error_log::cursorPosFailed, [&] {
    SurfaceHandle& handle = SurfaceHandle::of(surface);
    CoreSurface& core = *handle.core;
    const terminal::Coordinate::Surface position{.x = float(x) * handle.content_scale.x,
                                                 .y = float(y) * handle.content_scale.y};
    // Motion is the most frequent call: less than a pixel is no move.
    if (std::abs(position.x - core.mouse.position.x) < 1 && std::abs(position.y - core.mouse.position.y) < 1) return;
    core.mouse.position = position;
    if (const Result<void> moved = core.handlePointerMove(position, input::Mods{std::uint16_t(mods)}); !moved) {
      error_log::cursorPosFailed(moved.error());
    }
  });
}

void nimbrel_surface_mouse_scroll(nimbrel_surface_t surface, double x, double y,
                                  nimbrel_input_scroll_mods_t mods) noexcept {
  embed::guarded(error_log::scrollFailed, [&] {
    const surface::ScrollDelta delta{.x = x, .y = y, .precision = (mods & precise_scroll_bit) != 0};
    if (const Result<void> scrolled = SurfaceHandle::coreOf(surface).scrollCallback(delta); !scrolled) {
      error_log::scrollFailed(scrolled.error());
    }
  });
}

void nimbrel_surface_mouse_pressure(nimbrel_surface_t surface, int32_t stage, double /*pressure*/) noexcept {
  embed::guarded(error_log::mousePressureFailed, [&] {
    if (stage < NIMBREL_MOUSE_PRESSURE_NONE || stage > NIMBREL_MOUSE_PRESSURE_DEEP) {
      log(Level::warning, "embedded_window", "invalid mouse pressure stage value={}", stage);
      return;
    }
    const Result<void> pressed = SurfaceHandle::coreOf(surface).mousePressureCallback(input::MousePressure(stage));
    if (!pressed) error_log::mousePressureFailed(pressed.error());
  });
}
}
