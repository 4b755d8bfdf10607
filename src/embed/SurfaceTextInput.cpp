// Text the application types into a surface, and the input method's
// composition shown at its cursor. Both mark the calling thread as working
// for the surface while they run, for a crash report.

#include <nimbrel/nimbrel.h>

#include <span>
#include <string_view>

#include "crash/ThreadContext.h"
#include "embed/Guard.h"
#include "embed/SurfaceHandle.h"
#include "platform/log/Log.h"

using namespace nimbrel;

extern "C" {

void nimbrel_surface_text(nimbrel_surface_t surface, const char* utf8, uintptr_t len) noexcept {
  const auto failed = [](Error error) { log(Level::error, "embedded_window", "error in key callback err={}", error); };
  embed::guarded(failed, [&] {
    surface::CoreSurface& core = *embed::SurfaceHandle::of(surface).core;
    const crash::ThreadContextScope crash_context(crash::ThreadType::main, &core.crash_size);
    const std::span text(reinterpret_cast<const std::uint8_t*>(utf8), std::size_t(len));
    if (const Result<void> pasted = core.completePaste(text, true); !pasted) failed(pasted.error());
  });
}

void nimbrel_surface_preedit(nimbrel_surface_t surface, const char* utf8, uintptr_t len) noexcept {
  const auto failed = [](Error error) { log(Level::error, "embedded_window", "error in preedit callback err={}", error); };
  embed::guarded(failed, [&] {
    surface::CoreSurface& core = *embed::SurfaceHandle::of(surface).core;
    const crash::ThreadContextScope crash_context(crash::ThreadType::main, &core.crash_size);
    if (const Result<void> set = core.preeditCallback({utf8, std::size_t(len)}); !set) failed(set.error());
  });
}
}
