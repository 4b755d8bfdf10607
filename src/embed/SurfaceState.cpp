// What the application tells a surface of its view (size, scale, focus,
// visibility, display, appearance), what it asks of it (grid size, the
// pty's name and foreground process group, whether its output ended), and
// its tap of the output.

#include <nimbrel/nimbrel.h>

#include <cmath>
#include <optional>
#include <string_view>

#include "crash/ThreadContext.h"
#include "embed/Guard.h"
#include "embed/Strings.h"
#include "embed/SurfaceHandle.h"
#include "platform/log/ErrorMessages.h"
#include "platform/log/Log.h"
#include "surface/FontSizeAt.h"
#include "surface/SurfaceParts.h"

using namespace nimbrel;
using embed::failedIn;
using embed::SurfaceHandle;
using surface::CoreSurface;
// The C library's ioctl header declares a `termio` of its own.
using Subprocess = nimbrel::termio::Exec::Subprocess;

namespace {

// The child's side, once the io thread started one.
const Subprocess* subprocessOf(const CoreSurface& core) noexcept {
  // Null covers both stages before a child exists: no parts yet, and parts without a subprocess.
  // The callers turn it into their empty answer: 0, false or a string with a null pointer.
  if (core.parts == nullptr || !core.parts->subprocess) return nullptr;
  return &*core.parts->subprocess;
}

// A scale below 1, or none at all, counts as 1.
float heldScale(double scale) noexcept { return std::isnan(scale) || scale < 1 ? 1.0f : float(scale); }

// 72 per unit of scale, truncated; a scale too large for 16 bits is held
// to the largest.
std::uint16_t dotsPerInch(float scale) noexcept {
  // At 1.3 the product is 93.6, so the result is 93; at 1.001 it is 72.07, so it stays 72. With a
  // scale from heldScale the result is at least 72.
  const float dpi = std::trunc(scale * 72);
  // The bound is tested before the cast, because converting a float beyond the range of a 16-bit
  // integer is undefined in C++.
  return dpi >= 65535 ? 65535 : std::uint16_t(dpi);
}

}  // namespace

extern "C" {

// A null `tap` removes the installed one, whatever `context` holds. Once the removal has returned,
// the old tap is not called again, so its context may be destroyed then. A call from inside the
// surface's own tap is refused and logged, and the tap stays installed.
void nimbrel_surface_set_output_tap(nimbrel_surface_t surface, void* context, nimbrel_output_tap_cb tap) noexcept {
  embed::guarded(failedIn("nimbrel_surface_set_output_tap"), [&] {
    const std::optional<CoreSurface::OutputTap> installed =
        tap != nullptr ? std::optional(CoreSurface::OutputTap{.context = context, .function = tap}) : std::nullopt;
    SurfaceHandle::coreOf(surface).setOutputTap(installed);
  });
}

// Two comparisons guard the resize: one with the size last given here, which ends the call, and
// one with the core's own size, which skips only the core's callback.
void nimbrel_surface_set_size(nimbrel_surface_t surface, uint32_t width, uint32_t height) noexcept {
  embed::guarded(failedIn("nimbrel_surface_set_size"), [&] {
    SurfaceHandle& handle = SurfaceHandle::of(surface);
    const SurfaceHandle::Size given{.width = width, .height = height};
    if (handle.last_size == given) return;
    const crash::ThreadContextScope crash_context(crash::ThreadType::main, &handle.core->crash_size);
    // Stored before the core is compared, so a size the core already has is still remembered and
    // giving it again stops at the check above.
    handle.last_size = given;
    // A headless surface is its own view: its frames are shown at this size.
    handle.layer.get().setGeometry({.width = double(width), .height = double(height), .scale = 1});
    CoreSurface& core = *handle.core;
    if (core.size.screen_width != width || core.size.screen_height != height) core.sizeCallback(width, height);
  });
}

// The grid comes from the core and is not divided out of the pixels returned beside it, so the two
// need not match: paddings take room, and a grid the terminal refuses is not reported. If the body
// fails, the guard returns a record of zeros.
nimbrel_surface_size_s nimbrel_surface_size(nimbrel_surface_t surface) noexcept {
  return embed::guarded(nimbrel_surface_size_s{}, failedIn("nimbrel_surface_size"), [&] {
    CoreSurface& core = SurfaceHandle::coreOf(surface);
    const RendererSize& size = core.size;
    const GridSize grid = core.grid();
    return nimbrel_surface_size_s{.columns = grid.columns,
                                  .rows = grid.rows,
                                  .width_px = size.screen_width,
                                  .height_px = size.screen_height,
                                  .cell_width_px = size.cell_width,
                                  .cell_height_px = size.cell_height};
  });
}

// The answer 0 stands for no child yet, no foreground group to be had, and a failure caught by the
// guard alike.
uint64_t nimbrel_surface_foreground_pid(nimbrel_surface_t surface) noexcept {
  return embed::guarded(std::uint64_t{0}, failedIn("nimbrel_surface_foreground_pid"), [&] {
    const Subprocess* subprocess = subprocessOf(SurfaceHandle::coreOf(surface));
    const std::optional<pid_t> group = subprocess != nullptr ? subprocess->foregroundProcessGroup() : std::nullopt;
    return group ? std::uint64_t(*group) : 0;
  });
}

// The child's exit alone is not enough: a background job may still hold the terminal open, or the
// last output may still be unread. Without a subprocess the answer is false.
bool nimbrel_surface_output_ended(nimbrel_surface_t surface) noexcept {
  return embed::guarded(false, failedIn("nimbrel_surface_output_ended"), [&] {
    const CoreSurface& core = SurfaceHandle::coreOf(surface);
    const Subprocess* subprocess = subprocessOf(core);
    return core.child_exited && subprocess != nullptr && subprocess->outputEnded();
  });
}

// The result is a copy that the caller releases with nimbrel_string_free. No child, no name, an
// empty name and a failed copy all give a null pointer, so the pointer is the one thing to test.
nimbrel_string_s nimbrel_surface_tty_name(nimbrel_surface_t surface) noexcept {
  return embed::guarded(nimbrel_string_s{}, error_log::ttyNameAllocFailed, [&] {
    const Subprocess* subprocess = subprocessOf(SurfaceHandle::coreOf(surface));
    const std::optional<std::string_view> name = subprocess != nullptr ? subprocess->ttyName() : std::nullopt;
    if (!name || name->empty()) return nimbrel_string_s{};
    Result<nimbrel_string_s> copy = embed::terminatedString(*name);
    if (!copy) {
      error_log::ttyNameAllocFailed(copy.error());
      return nimbrel_string_s{};
    }
    return *copy;
  });
}

// The scheme arrives as a plain integer, so values outside the two constants are possible; they
// are logged and dropped before the core sees them.
void nimbrel_surface_set_color_scheme(nimbrel_surface_t surface, int32_t scheme) noexcept {
  embed::guarded(failedIn("nimbrel_surface_set_color_scheme"), [&] {
    if (scheme != NIMBREL_COLOR_SCHEME_LIGHT && scheme != NIMBREL_COLOR_SCHEME_DARK) {
      log(Level::warning, "embedded_window", "invalid color scheme to nimbrel_surface_set_color_scheme value={}",
          scheme);
      return;
    }
    SurfaceHandle::coreOf(surface).colorSchemeCallback(scheme == NIMBREL_COLOR_SCHEME_DARK ? config::ConditionalTheme::dark
                                                                             : config::ConditionalTheme::light);
  });
}

// The new resolution is compared with the one the core uses now, worked out from the core's own
// scale and not from the handle's. Font and padding are touched only if one of the axes differs.
void nimbrel_surface_set_content_scale(nimbrel_surface_t surface, double x, double y) noexcept {
  embed::guarded(failedIn("nimbrel_surface_set_content_scale"), [&] {
    SurfaceHandle& handle = SurfaceHandle::of(surface);
    CoreSurface& core = *handle.core;
    const crash::ThreadContextScope crash_context(crash::ThreadType::main, &core.crash_size);
    // Kept even when the call ends early below: going from 1 to 1.001 changes the stored scale but
    // leaves 72 dpi.
    handle.content_scale = {.x = heldScale(x), .y = heldScale(y)};
    const font::DesiredSize current = surface::fontSizeAt(core.font_size, core.content_scale.x, core.content_scale.y);
    const font::DesiredSize wanted{.points = core.font_size,
                                   .xdpi = dotsPerInch(handle.content_scale.x),
                                   .ydpi = dotsPerInch(handle.content_scale.y)};
    if (wanted.xdpi == current.xdpi && wanted.ydpi == current.ydpi) return;
    if (const Result<void> scaled = core.contentScaleCallback(wanted); !scaled) {
      // The padding keeps its old pixels when the core refuses the new font size, while the handle
      // already holds the new scale.
      error_log::contentScaleFailed(scaled.error());
      return;
    }
    // Works from the scale itself, not from the truncated dpi: 10 points at 1.3 make 13 pixels,
    // where 93 dpi would give 12.9.
    core.rescalePadding(handle.content_scale);
  });
}

// A failure is only logged, as the caller gets no result. Giving the same focus twice sends the
// child one report at most.
void nimbrel_surface_set_focus(nimbrel_surface_t surface, bool focused) noexcept {
  embed::guarded(failedIn("nimbrel_surface_set_focus"), [&] {
    if (const Result<void> changed = SurfaceHandle::coreOf(surface).focusCallback(focused); !changed) {
      error_log::focusFailed(changed.error());
    }
  });
}

// The flag is true for a visible surface, despite the word occlusion in the name, and is passed on
// without being inverted.
void nimbrel_surface_set_occlusion(nimbrel_surface_t surface, bool visible) noexcept {
  embed::guarded(failedIn("nimbrel_surface_set_occlusion"), [&] {
    if (const Result<void> changed = SurfaceHandle::coreOf(surface).occlusionCallback(visible); !changed) {
      error_log::occlusionFailed(changed.error());
    }
  });
}

void nimbrel_surface_set_display_id(nimbrel_surface_t surface, uint32_t display_id) noexcept {
  embed::guarded(failedIn("nimbrel_surface_set_display_id"), [&] { SurfaceHandle::coreOf(surface).displayCallback(display_id); });
}
}
