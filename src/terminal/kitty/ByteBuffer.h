#pragma once

// A growable byte buffer that owns its memory, taken from the allocator it
// was made with and given back when the buffer is dropped: the payloads,
// uploads and pixels of kitty graphics images. It moves but never copies.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>

#include "base/Allocator.h"
#include "base/Error.h"

namespace nimbrel::terminal::kitty::graphics {

class ByteBuffer {
 public:
  explicit ByteBuffer(Allocator& allocator) noexcept : allocator_(&allocator) {}
  ByteBuffer(ByteBuffer&& other) noexcept
      : allocator_(other.allocator_),
        data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  ByteBuffer& operator=(ByteBuffer&& other) noexcept;
  ~ByteBuffer() { release(); }

  std::span<std::uint8_t> bytes() noexcept { return {data_, size_}; }
  std::span<const std::uint8_t> bytes() const noexcept { return {data_, size_}; }
  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  std::size_t capacity() const noexcept { return capacity_; }
  Allocator& allocator() const noexcept { return *allocator_; }

  // Makes room for `extra` more bytes. The capacity at least doubles, but
  // never passes `max_capacity`; so growing byte by byte costs amortised
  // constant time, and nothing is reserved ahead beyond that cap. OutOfMemory
  // (also when size + extra passes the cap) leaves the buffer as it was.
  [[nodiscard]] Result<void> reserve(std::size_t extra,
                                     std::size_t max_capacity = std::numeric_limits<std::size_t>::max()) noexcept;

  // Appends within `max_capacity`, as reserve grows; OutOfMemory leaves the
  // buffer as it was.
  [[nodiscard]] Result<void> append(std::span<const std::uint8_t> bytes,
                                    std::size_t max_capacity = std::numeric_limits<std::size_t>::max()) noexcept;

  // Appends one byte when there is room already; false when there is not.
  bool appendWithinCapacity(std::uint8_t byte) noexcept {
    if (size_ == capacity_) return false;
    data_[size_++] = byte;
    return true;
  }

  // The room after the bytes, for a reader to fill and then `commit`.
  std::span<std::uint8_t> spare() noexcept { return {data_ + size_, capacity_ - size_}; }
  void commit(std::size_t count) noexcept { size_ += count; }

  // Keeps the first `size` bytes; the memory stays.
  void truncate(std::size_t size) noexcept {
    if (size < size_) size_ = size;
  }

  // Gives the memory the size of the bytes: in place when the allocator can,
  // otherwise by moving them to a block of their size. OutOfMemory leaves
  // the buffer as it was.
  [[nodiscard]] Result<void> shrinkToFit() noexcept;

  // Frees the memory; the buffer is empty afterwards.
  void release() noexcept;

 private:
  static constexpr std::size_t min_capacity = 64;

  // Moves the bytes to a block of `capacity` bytes.
  [[nodiscard]] Result<void> moveTo(std::size_t capacity) noexcept;

  Allocator* allocator_;
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace nimbrel::terminal::kitty::graphics
