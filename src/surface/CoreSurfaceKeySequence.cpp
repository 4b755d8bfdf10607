/*
 * Ends a pending key sequence by telling the application, forgetting the sequence, and then either
 * sending the held writes to the io mailbox in order or, for a readonly surface or another kind of
 * end, dropping them.
 */
#include <optional>

#include "platform/log/Log.h"
#include "surface/CoreSurface.h"
#include "surface/QueuedWrites.h"
#include "surface/RuntimeSenders.h"

namespace nimbrel::surface {

void CoreSurface::endKeySequence(SequenceEnd end, SequenceStorage storage) noexcept {
  raise<RuntimeActionTag::key_sequence>(*this, std::nullopt);
  pending_sequence = nullptr;
  if (end == SequenceEnd::flush && !readonly) {
    for (const termio::WriteRequest& request : queued_writes.items()) {
      const Result<termio::IoMessage> write = ioWriteOf(allocator, request);
      if (!write) {
        // One write that cannot be turned into a message does not hold back those after it.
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
