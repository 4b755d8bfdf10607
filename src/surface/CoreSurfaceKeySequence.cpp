#include <optional>

#include "platform/log/Log.h"
#include "surface/CoreSurface.h"
#include "surface/RuntimeSenders.h"

namespace nimbrel::surface {

namespace {

// The io write that carries `request`'s bytes, taking over an owned copy.
// OutOfMemory only for inline bytes too many for an inline write.
Result<termio::IoMessage> ioWriteOf(Allocator& allocator, const termio::WriteRequest& request) noexcept {
  termio::IoMessage message{};
  switch (request.form) {
    case termio::WriteRequest::Form::alloc:
      message.write_alloc = {.allocator = request.payload.alloc.allocator,
                             .data = request.payload.alloc.data,
                             .len = request.payload.alloc.len};
      return message;
    case termio::WriteRequest::Form::stable:
      message.write_stable = {.data = request.payload.stable.data, .len = request.payload.stable.len};
      return message;
    case termio::WriteRequest::Form::small:
      break;
  }
  return termio::IoMessage::writeReq(allocator, request.bytes());
}

}  // namespace

void CoreSurface::endKeySequence(SequenceEnd end, SequenceStorage storage) noexcept {
  raise<RuntimeActionTag::key_sequence>(*this, std::nullopt);
  pending_sequence = nullptr;
  if (end == SequenceEnd::flush && !readonly) {
    for (const termio::WriteRequest& request : queued_writes.items()) {
      const Result<termio::IoMessage> write = ioWriteOf(allocator, request);
      if (!write) {
        log(Level::warning, "surface", "error queueing held key err={}", write.error());
        continue;
      }
      io_mailbox.send(*write, nullptr);
      io_mailbox.notify();
    }
    queued_writes.clear();
  } else {
    queued_writes.drop();
  }
  if (storage == SequenceStorage::free) queued_writes.release();
}

}  // namespace nimbrel::surface
