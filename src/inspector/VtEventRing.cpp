/*
 * Keeps pointers to owned events in a circular array, with read_ at the oldest and write_ at the
 * next free slot. Appending to a full ring first makes room through grow() or dropOldest(). The
 * destructor frees the events through clear() before it gives the array back.
 */
#include "inspector/VtEventRing.h"

#include <algorithm>
#include <utility>

namespace nimbrel::inspector {

Result<VtEventRing> VtEventRing::create(Allocator& allocator, std::size_t capacity) noexcept {
  return VtEventRing(allocator, TRY(allocator.allocArray<VtEvent*>(std::max<std::size_t>(capacity, 1))));
}

// Leaves other without storage, so its destructor has nothing to free.
VtEventRing::VtEventRing(VtEventRing&& other) noexcept
    : allocator_(other.allocator_),
      storage_(std::exchange(other.storage_, {})),
      read_(std::exchange(other.read_, 0)),
      write_(std::exchange(other.write_, 0)),
      full_(std::exchange(other.full_, false)) {}

VtEventRing::~VtEventRing() {
  clear();
  if (!storage_.empty()) allocator_->freeArray(storage_);
}

std::size_t VtEventRing::size() const noexcept {
  if (full_) return capacity();
  // A wrapped ring counts both ends: with capacity 4, read_ 3 and write_ 1, the size is 4 - 3 + 1
  // = 2.
  return write_ >= read_ ? write_ - read_ : capacity() - read_ + write_;
}

Result<void> VtEventRing::append(VtEventPtr event) noexcept {
  if (full_) {
    if (capacity() < max_capacity) {
      TRY(grow());
    } else {
      dropOldest();
    }
  }
  storage_[write_] = event.release();
  write_ = (write_ + 1) % capacity();
  full_ = write_ == read_;
  return {};
}

void VtEventRing::clear() noexcept {
  while (!empty()) dropOldest();
  read_ = 0;
  write_ = 0;
}

Result<void> VtEventRing::grow() noexcept {
  const std::size_t count = size();
  // Allocated before anything is changed, so that a failure leaves the ring as it was.
  const std::span<VtEvent*> grown = TRY(allocator_->allocArray<VtEvent*>(std::min(2 * capacity(), max_capacity)));
  for (std::size_t i = 0; i < count; ++i) grown[i] = storage_[(read_ + i) % capacity()];
  allocator_->freeArray(storage_);
  storage_ = grown;
  read_ = 0;
  write_ = count;
  full_ = false;
  return {};
}

void VtEventRing::dropOldest() noexcept {
  VtEventDeleter{allocator_}(storage_[read_]);
  read_ = (read_ + 1) % capacity();
  full_ = false;
}

}  // namespace nimbrel::inspector
