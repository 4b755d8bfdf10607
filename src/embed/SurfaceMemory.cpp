// Giving the memory of a surface's oldest scrollback back when the
// application asks, as under memory pressure.

#include <nimbrel/nimbrel.h>

#include <mutex>

#include "crash/ThreadContext.h"
#include "embed/Guard.h"
#include "embed/SurfaceHandle.h"
#include "platform/log/ErrorMessages.h"

using namespace nimbrel;

extern "C" {

uint64_t nimbrel_surface_reclaim_memory(nimbrel_surface_t surface, uint64_t threshold) noexcept {
  const auto failed = [](Error error) { error_log::entryPointFailed("nimbrel_surface_reclaim_memory", error); };
  return embed::guarded(std::uint64_t{0}, failed, [&]() -> std::uint64_t {
    surface::CoreSurface& core = *embed::SurfaceHandle::of(surface).core;
    const crash::ThreadContextScope crash_context(crash::ThreadType::main, &core.crash_size);
    // The renderer and the io thread wait until the pages are gone.
    const std::lock_guard lock(core.renderer_state_mutex);
    terminal::Screen* const primary = core.terminal.screens.get(terminal::ScreenKey::primary);
    if (primary == nullptr) return 0;
    return primary->pages.reclaimMemory(threshold);
  });
}
}
