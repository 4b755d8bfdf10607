/*
 * Turns a surface's terminal into bytes that can be replayed, and takes those bytes back. The text
 * is built in a buffer under the renderer-state lock, then handed over as memory of its exact
 * length. The C entry points use the global allocator for both making and freeing, so a snapshot
 * has to be returned with the length it came with.
 */
#include "embed/SurfaceSnapshot.h"

#include <nimbrel/nimbrel.h>

#include <mutex>

#include "base/TextBuffer.h"
#include "embed/Guard.h"
#include "embed/SurfaceHandle.h"
#include "platform/log/ErrorMessages.h"
#include "platform/log/Log.h"
#include "startup/GlobalState.h"
#include "terminal/formatter/TerminalFormatter.h"

namespace nimbrel::embed {
namespace {

// Also the guard's handler in nimbrel_surface_vt_snapshot, so both kinds of failure give the same
// line.
void formattingFailed(Error error) {
  log(Level::warning, "embedded_window", "error formatting vt snapshot err={}", error);
}

}  // namespace

bool vtSnapshot(surface::CoreSurface& core, Allocator& allocator, const char** out_bytes,
                std::uint64_t* out_len) noexcept {
  const std::lock_guard lock(core.renderer_state_mutex);
  TextBuffer buffer(allocator);
  const auto formatter = terminal::formatter::TerminalFormatter::replayable(core.terminal);
  if (const Result<void> written = formatter.format(buffer); !written) {
    formattingFailed(written.error());
    return false;
  }
  const Result<std::span<char>> bytes = buffer.takeBytes();
  // The outputs are written only past this point, so a failure leaves them untouched; this one is
  // not logged.
  if (!bytes) return false;
  *out_bytes = bytes->data();
  *out_len = bytes->size();
  return true;
}

}  // namespace nimbrel::embed

using namespace nimbrel;

extern "C" {

bool nimbrel_surface_vt_snapshot(nimbrel_surface_t surface, const char** bytes, uint64_t* len) noexcept {
  return embed::guarded(false, embed::formattingFailed, [&] {
    return embed::vtSnapshot(*embed::SurfaceHandle::of(surface).core, *startup::globalState().allocator, bytes, len);
  });
}

void nimbrel_surface_free_vt_snapshot(const char* bytes, uint64_t len) noexcept {
  embed::guarded([](Error error) { error_log::entryPointFailed("nimbrel_surface_free_vt_snapshot", error); },
                 [&] {
                   if (bytes == nullptr || len == 0) return;
                   startup::globalState().allocator->free(const_cast<char*>(bytes), std::size_t(len), 1);
                 });
}
}
