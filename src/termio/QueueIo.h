#pragma once

// A surface's way to send its io thread a message and wake it.

#include <cstdint>
#include <mutex>

#include "termio/IoMailbox.h"
#include "termio/IoMessage.h"

namespace nimbrel::termio {

// Whether the caller holds the surface's renderer-state mutex.
enum class MutexState : std::uint8_t { locked, unlocked };

// What of the surface queueing io needs.
struct SurfaceIo {
  bool readonly;                // read-only mode: nothing is written to the pty
  std::mutex& renderer_state;   // released while a full mailbox is waited on
  IoMailbox& mailbox;
};

// Sends the message (the mailbox then owns it) and wakes the io thread. In
// read-only mode the three writes are dropped, their owned bytes freed;
// every other message passes.
void queueIo(const SurfaceIo& surface, const IoMessage& message, MutexState state) noexcept;

}  // namespace nimbrel::termio
