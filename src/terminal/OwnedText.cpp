/*
 * Keeps one growable buffer that is moved between objects and given back through the allocator it
 * came from. Setting a text reserves room, copies the bytes, then reserves again for the closing
 * zero.
 */
#include "terminal/OwnedText.h"

#include <cstring>
#include <utility>

namespace nimbrel::terminal {

OwnedText::OwnedText(OwnedText&& other) noexcept
    : allocator_(other.allocator_),
      data_(std::exchange(other.data_, nullptr)),
      len_(std::exchange(other.len_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

OwnedText& OwnedText::operator=(OwnedText&& other) noexcept {
  if (this != &other) {
    release();
    // Must follow release(), which frees the old buffer through the old allocator.
    allocator_ = other.allocator_;
    data_ = std::exchange(other.data_, nullptr);
    len_ = std::exchange(other.len_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

OwnedText::~OwnedText() { release(); }

void OwnedText::release() noexcept {
  if (data_ != nullptr) allocator_->free(data_, capacity_, 1);
  data_ = nullptr;
  len_ = 0;
  capacity_ = 0;
}

Result<void> OwnedText::set(std::string_view text) noexcept {
  // Dropped first, so that growing does not copy the old text and a failure leaves the text empty.
  len_ = 0;
  if (text.empty()) return {};
  // Room for the terminating zero is found the same way, after the copy.
  TRY(reserve(text.size()));
  std::memcpy(data_, text.data(), text.size());
  // Set before the second reserve, which carries over only len_ bytes if the buffer moves.
  len_ = text.size();
  if (const Result<void> room = reserve(len_ + 1); !room) {
    len_ = 0;
    return room;
  }
  data_[len_] = '\0';
  return {};
}

Result<void> OwnedText::reserve(std::size_t needed) noexcept {
  if (capacity_ >= needed) return {};
  // Capacities run 0, 128, 320, 608: from 128, the next is 128 + 64 + 128.
  std::size_t grown = capacity_;
  while (grown < needed) grown += grown / 2 + 128;
  if (data_ != nullptr && allocator_->resize(data_, capacity_, grown, 1)) {
    capacity_ = grown;
    return {};
  }
  void* block = allocator_->allocate(grown, 1);
  if (block == nullptr) return fail(Error::OutOfMemory);
  if (len_ != 0) std::memcpy(block, data_, len_);
  if (data_ != nullptr) allocator_->free(data_, capacity_, 1);
  data_ = static_cast<char*>(block);
  capacity_ = grown;
  return {};
}

}  // namespace nimbrel::terminal
