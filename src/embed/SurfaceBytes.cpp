// Bytes the application injects into a surface: raw writes to the child,
// and output fed to the screen as if the child had printed it, or played
// back from a saved session without its answers and reports.

#include <nimbrel/nimbrel.h>

#include <cstring>
#include <span>

#include "embed/Guard.h"
#include "embed/SurfaceHandle.h"
#include "platform/log/ErrorMessages.h"
#include "platform/log/Log.h"
#include "termio/QueueIo.h"

using namespace nimbrel;

namespace {

// A view and not a copy: it is good only while the caller's bytes are.
std::span<const std::uint8_t> bytesOf(const char* bytes, std::uint64_t len) noexcept {
  return {reinterpret_cast<const std::uint8_t*>(bytes), std::size_t(len)};
}

// The shared path of feeding and replaying, which differ only in the flag the message carries.
// True means that the output was queued, not that the screen shows it yet.
bool feed(nimbrel_surface_t surface, const char* bytes, std::uint64_t len, bool replay) noexcept {
  const auto failed = [](Error error) {
    log(Level::warning, "embedded_window", "error feeding output to surface err={}", error);
  };
  return embed::guarded(false, failed, [&] {
    // Nothing to feed is a success, settled before the surface or the pointer is touched;
    // allocating and copying zero bytes is avoided too.
    if (len == 0) return true;
    surface::CoreSurface& core = *embed::SurfaceHandle::of(surface).core;
    // The message outlives this call, while the application may reuse its bytes as soon as it
    // returns. The allocator travels along with the copy so that the receiver can release it.
    const Result<std::span<std::uint8_t>> copy = core.allocator.allocArray<std::uint8_t>(std::size_t(len));
    if (!copy) {
      failed(copy.error());
      return false;
    }
    std::memcpy(copy->data(), bytes, copy->size());
    core.io_mailbox.send(termio::IoMessage{.feed_output = {.allocator = &core.allocator,
                                                           .data = copy->data(),
                                                           .len = copy->size(),
                                                           .replay = replay}},
                         nullptr);
    // Comes after the send, so that the woken side finds the message already in the mailbox.
    core.io_mailbox.notify();
    return true;
  });
}

}  // namespace

extern "C" {

// Queues input for the child, where the two functions below queue output for the screen. False
// means the request could not be made; a write dropped by read-only mode still returns true. The
// call is queued as unlocked, so the caller must not hold the renderer-state mutex.
bool nimbrel_surface_write_raw(nimbrel_surface_t surface, const char* bytes, uint64_t len) noexcept {
  const auto failed = [](Error error) {
    log(Level::warning, "embedded_window", "error writing raw bytes to pty err={}", error);
  };
  return embed::guarded(false, failed, [&] {
    if (len == 0) return true;
    surface::CoreSurface& core = *embed::SurfaceHandle::of(surface).core;
    const Result<termio::IoMessage> write = termio::IoMessage::writeReq(core.allocator, bytesOf(bytes, len));
    if (!write) {
      failed(write.error());
      return false;
    }
    // Read-only mode drops the write and frees its copy.
    termio::queueIo({.readonly = core.readonly, .renderer_state = core.renderer_state_mutex, .mailbox = core.io_mailbox},
                    *write, termio::MutexState::unlocked);
    return true;
  });
}

bool nimbrel_surface_feed_output(nimbrel_surface_t surface, const char* bytes, uint64_t len) noexcept {
  return feed(surface, bytes, len, false);
}

bool nimbrel_surface_replay_output(nimbrel_surface_t surface, const char* bytes, uint64_t len) noexcept {
  return feed(surface, bytes, len, true);
}
}
