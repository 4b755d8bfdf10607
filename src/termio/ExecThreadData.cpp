/*
 * Sets up the io thread's record and queues writes to the child; a write that is empty or follows
 * the exit succeeds unqueued.
 */
#include "termio/ExecThreadData.h"

#include "termio/Termio.h"

namespace nimbrel::termio {

ExecThreadData::ExecThreadData(platform::EventLoop& loop, Termio& termio) noexcept
    : loop(loop), termio(termio), writer(loop, termio.allocator) {}

Result<void> queueWrite(ExecThreadData& data, std::span<const std::uint8_t> bytes, bool linefeed) noexcept {
  if (data.exited || bytes.empty()) return {};
  return data.writer.queue(bytes, linefeed);
}

}  // namespace nimbrel::termio
