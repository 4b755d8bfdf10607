#pragma once

// The writes to a pseudo-terminal's master, on the io thread's loop: bytes
// are cut into pooled 64-byte buffers and written one buffer at a time, in
// the order they were queued, each finishing (partial writes included)
// before the next starts. A child that does not read only lengthens the
// queue; the loop goes on serving everything else.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/Pool.h"
#include "platform/loop/Completion.h"
#include "platform/loop/EventLoop.h"

namespace nimbrel::termio {

class PtyWriter {
 public:
  static constexpr std::size_t buffer_size = 64;
  // Buffers held in place; more come from `allocator` in growing chunks.
  static constexpr std::size_t in_place = 32;

  // Writes to `fd` (non-blocking) through `loop`. Neither may move.
  PtyWriter(platform::EventLoop& loop, Allocator& allocator) noexcept;
  PtyWriter(const PtyWriter&) = delete;
  PtyWriter& operator=(const PtyWriter&) = delete;

  // The descriptor written to; -1 until set.
  int fd = -1;

  // Queues the bytes. With `linefeed`, every carriage return is followed by
  // a line feed. OutOfMemory when no buffer can be had; what was queued
  // before stays queued.
  [[nodiscard]] Result<void> queue(std::span<const std::uint8_t> bytes, bool linefeed) noexcept;

  // A write is in flight or waiting.
  bool busy() const noexcept { return head_ != nullptr; }

 private:
  struct Buffer {
    platform::Completion completion;
    PtyWriter* writer;
    Buffer* next;  // in the queue or the free list
    std::uint8_t length;
    std::uint8_t written;
    std::array<std::uint8_t, buffer_size> bytes;
  };
  // Buffers from the pool are never destroyed one by one.
  static_assert(std::is_trivially_destructible_v<Buffer>);

  [[nodiscard]] Result<Buffer*> take() noexcept;
  void give(Buffer& buffer) noexcept;
  // Fills a buffer from the front of `bytes`; how many were consumed.
  static std::size_t fill(Buffer& buffer, std::span<const std::uint8_t> bytes, bool linefeed) noexcept;
  void start(Buffer& buffer) noexcept;
  static platform::CallbackAction written(void* userdata, platform::EventLoop& loop, platform::Completion& completion,
                                          platform::OperationResult result) noexcept;

  platform::EventLoop& loop_;
  std::array<Buffer, in_place> held_;
  Pool more_;
  Buffer* free_ = nullptr;
  // The write in flight, then those behind it.
  Buffer* head_ = nullptr;
  Buffer* tail_ = nullptr;
};

}  // namespace nimbrel::termio
