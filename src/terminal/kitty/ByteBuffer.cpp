/*
 * Grows, fills and shrinks one owned block through its allocator. An append has reserve make room
 * first, which tries to resize the block in place and otherwise lets moveTo copy the bytes to a
 * new one; shrinkToFit takes the same two steps downwards. The arithmetic relies on size_ not
 * passing capacity_, and a capacity_ of 0 means there is no block to resize or free.
 */
#include "terminal/kitty/ByteBuffer.h"

#include <algorithm>
#include <cstring>

namespace nimbrel::terminal::kitty::graphics {

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
  if (this != &other) {
    release();
    // The allocator comes along with the block, which must go back to where it came from; the old
    // block was released through the old allocator just before.
    allocator_ = other.allocator_;
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

Result<void> ByteBuffer::reserve(std::size_t extra, std::size_t max_capacity) noexcept {
  if (extra <= capacity_ - size_) return {};
  // Compares by subtraction because size_ + extra could wrap: with a cap of 100, 90 bytes held and
  // 20 more wanted, 90 > 80 fails.
  if (extra > max_capacity || size_ > max_capacity - extra) return fail(Error::OutOfMemory);
  const std::size_t needed = size_ + extra;
  const std::size_t doubled = capacity_ > max_capacity / 2 ? max_capacity : capacity_ * 2;
  // With capacity 64, size 60 and 10 extra, needed is 70 and doubled 128, so 128 is taken. The
  // outer min comes last so that a cap below min_capacity still holds.
  const std::size_t grown = std::min(std::max({needed, doubled, min_capacity}), max_capacity);
  if (capacity_ != 0 && allocator_->resize(data_, capacity_, grown, 1)) {
    capacity_ = grown;
    return {};
  }
  return moveTo(grown);
}

Result<void> ByteBuffer::append(std::span<const std::uint8_t> bytes, std::size_t max_capacity) noexcept {
  if (bytes.empty()) return {};
  TRY(reserve(bytes.size(), max_capacity));
  std::memcpy(data_ + size_, bytes.data(), bytes.size());
  size_ += bytes.size();
  return {};
}

Result<void> ByteBuffer::shrinkToFit() noexcept {
  if (size_ == capacity_) return {};
  if (size_ == 0) {
    release();
    return {};
  }
  if (allocator_->resize(data_, capacity_, size_, 1)) {
    capacity_ = size_;
    return {};
  }
  return moveTo(size_);
}

void ByteBuffer::release() noexcept {
  if (capacity_ != 0) allocator_->free(data_, capacity_, 1);
  data_ = nullptr;
  size_ = 0;
  capacity_ = 0;
}

Result<void> ByteBuffer::moveTo(std::size_t capacity) noexcept {
  auto* const moved = static_cast<std::uint8_t*>(allocator_->allocate(capacity, 1));
  if (moved == nullptr) return fail(Error::OutOfMemory);
  if (size_ != 0) std::memcpy(moved, data_, size_);
  // The old block goes only after the copy, so a failed allocation above leaves the buffer
  // untouched.
  if (capacity_ != 0) allocator_->free(data_, capacity_, 1);
  data_ = moved;
  capacity_ = capacity;
  return {};
}

}  // namespace nimbrel::terminal::kitty::graphics
