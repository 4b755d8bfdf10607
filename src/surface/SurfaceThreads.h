#pragma once

// The last step of making a surface: its renderer thread starts, then its io
// thread. Nothing else sees the surface before.

#include "base/Error.h"
#include "renderer/Thread.h"

namespace nimbrel::surface {

// Starts `renderer`, then the io thread through `start_io(io)`. When the io
// thread cannot start, the renderer thread is stopped and joined before the
// error returns, so that the caller may free what that thread was using.
// The errors of either start: SystemResources, Unexpected.
[[nodiscard]] Result<void> startSurfaceThreads(renderer::Thread& renderer, Result<void> (*start_io)(void* io),
                                               void* io) noexcept;

}  // namespace nimbrel::surface
