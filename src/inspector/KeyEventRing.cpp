/*
 * Keeps key event records in a circular stretch of raw storage, building, moving and destroying
 * them in place. append grows the storage while it is full below the largest room, then overwrites
 * the oldest record; read_ and size_ say which slots hold live records.
 */
#include "inspector/KeyEventRing.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace nimbrel::inspector {

using termio::KeyEventRecord;

Result<KeyEventRing> KeyEventRing::create(Allocator& allocator) noexcept {
  return KeyEventRing(allocator, TRY(allocator.allocArray<KeyEventRecord>(initial_capacity)));
}

// The moved-from ring keeps no storage and no records, so its destructor frees nothing.
KeyEventRing::KeyEventRing(KeyEventRing&& other) noexcept
    : allocator_(other.allocator_),
      storage_(std::exchange(other.storage_, {})),
      read_(std::exchange(other.read_, 0)),
      size_(std::exchange(other.size_, 0)) {}

KeyEventRing::~KeyEventRing() {
  clear();
  if (!storage_.empty()) allocator_->freeArray(storage_);
}

void KeyEventRing::clear() noexcept {
  for (std::size_t i = 0; i < size_; ++i) std::destroy_at(&storage_[(read_ + i) % capacity()]);
  read_ = 0;
  size_ = 0;
}

Result<void> KeyEventRing::append(KeyEventRecord record) noexcept {
  if (size_ == capacity() && capacity() < max_capacity) TRY(grow());
  if (size_ == capacity()) {
    // Full at the largest: the newest takes the oldest's slot.
    storage_[read_] = std::move(record);
    // In a full ring the oldest slot directly follows the newest, so advancing read_ turns the
    // slot just written into the newest.
    read_ = (read_ + 1) % capacity();
    return {};
  }
  std::construct_at(&storage_[(read_ + size_) % capacity()], std::move(record));
  ++size_;
  return {};
}

Result<void> KeyEventRing::grow() noexcept {
  // From 32 the doubling to 64 is cut to 50.
  const std::size_t room = std::min(max_capacity, 2 * capacity());
  // Allocated before any record moves, so a failure leaves the ring as it was.
  const std::span<KeyEventRecord> grown = TRY(allocator_->allocArray<KeyEventRecord>(room));
  for (std::size_t i = 0; i < size_; ++i) {
    KeyEventRecord& old = storage_[(read_ + i) % capacity()];
    std::construct_at(&grown[i], std::move(old));
    std::destroy_at(&old);
  }
  if (!storage_.empty()) allocator_->freeArray(storage_);
  storage_ = grown;
  read_ = 0;
  return {};
}

}  // namespace nimbrel::inspector
