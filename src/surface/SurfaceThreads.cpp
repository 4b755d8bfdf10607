/*
 * Pairs two thread starts: a failed spawn never reaches `start_io`, and a failed `start_io` leaves
 * no renderer thread running.
 */
#include "surface/SurfaceThreads.h"

namespace nimbrel::surface {

Result<void> startSurfaceThreads(renderer::Thread& renderer, Result<void> (*start_io)(void* io), void* io) noexcept {
  TRY(renderer.spawn());
  if (Result<void> started = start_io(io); !started) {
    renderer.stopAndJoin();
    return started;
  }
  return {};
}

}  // namespace nimbrel::surface
