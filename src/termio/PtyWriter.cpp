/*
 * Keeps a linked queue of buffers of which only the head has a write on the loop. queue fills
 * buffers and starts the first when nothing is in flight; from then on the written callback drives
 * the queue, starting the next buffer as each one ends. Finished buffers return to a free list,
 * which is used before the pool.
 */
#include "termio/PtyWriter.h"

#include <algorithm>
#include <new>
#include <utility>

#include "platform/log/ErrorMessages.h"

namespace nimbrel::termio {

PtyWriter::PtyWriter(platform::EventLoop& loop, Allocator& allocator) noexcept
    : loop_(loop), held_{}, more_(allocator, sizeof(Buffer), alignof(Buffer)) {
  for (Buffer& buffer : held_) give(buffer);
}

Result<PtyWriter::Buffer*> PtyWriter::take() noexcept {
  if (free_ != nullptr) return std::exchange(free_, free_->next);
  void* block = TRY(more_.take());
  return new (block) Buffer{};
}

void PtyWriter::give(Buffer& buffer) noexcept {
  buffer.next = free_;
  free_ = &buffer;
}

// With linefeed, 62 plain bytes and a carriage return fill all 64 bytes, while 63 plain bytes
// close the buffer with one byte unused.
std::size_t PtyWriter::fill(Buffer& buffer, std::span<const std::uint8_t> bytes, bool linefeed) noexcept {
  std::size_t length = 0;
  std::size_t consumed = 0;
  if (!linefeed) {
    consumed = length = std::min(bytes.size(), buffer_size);
    std::copy_n(bytes.begin(), length, buffer.bytes.begin());
  } else {
    // A carriage return takes two bytes: stop one short of the end.
    while (consumed < bytes.size() && length < buffer_size - 1) {
      const std::uint8_t byte = bytes[consumed++];
      buffer.bytes[length++] = byte;
      if (byte == '\r') buffer.bytes[length++] = '\n';
    }
  }
  buffer.length = std::uint8_t(length);
  buffer.written = 0;
  return consumed;
}

Result<void> PtyWriter::queue(std::span<const std::uint8_t> bytes, bool linefeed) noexcept {
  while (!bytes.empty()) {
    // When this fails, the buffers already cut from the same call stay queued too.
    Buffer& buffer = *TRY(take());
    bytes = bytes.subspan(fill(buffer, bytes, linefeed));
    buffer.writer = this;
    buffer.next = nullptr;
    // With a write in flight the buffer is only linked: written starts it when its turn comes.
    if (head_ == nullptr) {
      head_ = tail_ = &buffer;
      start(buffer);
    } else {
      tail_->next = &buffer;
      tail_ = &buffer;
    }
  }
  return {};
}

void PtyWriter::start(Buffer& buffer) noexcept {
  // The span points into the buffer itself, which therefore stays off the free list until its
  // write is over.
  const auto unwritten = std::as_bytes(std::span(buffer.bytes).subspan(buffer.written, buffer.length - buffer.written));
  buffer.completion = {
      .operation = platform::operation::Write{.buffer = unwritten, .fd = fd},
      .userdata = &buffer,
      .callback = &PtyWriter::written,
  };
  loop_.add(buffer.completion);
}

platform::CallbackAction PtyWriter::written(void* userdata, platform::EventLoop&, platform::Completion& completion,
                                            platform::OperationResult result) noexcept {
  Buffer& buffer = *static_cast<Buffer*>(userdata);
  PtyWriter& writer = *buffer.writer;
  if (result || result.error() == Error::WouldBlock) {
    // WouldBlock counts as zero bytes written, so the same range is tried again.
    buffer.written += std::uint8_t(result ? result->bytes : 0);
    if (buffer.written < buffer.length) {
      // The rest of this buffer before anything behind it.
      std::get<platform::operation::Write>(completion.operation).buffer =
          std::as_bytes(std::span(buffer.bytes).subspan(buffer.written, buffer.length - buffer.written));
      return platform::CallbackAction::rearm;
    }
  } else {
    error_log::ptyWriteFailed(result.error());
  }
  // The next buffer must be read before give, which overwrites the link with that of the free
  // list.
  writer.head_ = buffer.next;
  if (writer.head_ == nullptr) writer.tail_ = nullptr;
  writer.give(buffer);
  // Reached after a failed write as well: the failed buffer is dropped with its unwritten bytes
  // and the queue moves on.
  if (writer.head_ != nullptr) writer.start(*writer.head_);
  return platform::CallbackAction::disarm;
}

}  // namespace nimbrel::termio
