#pragma once

// Up to a fixed number of move-only items in memory of an allocator, filled
// one by one; the items are destroyed and the memory freed with the array.

#include <cstddef>
#include <memory>
#include <span>
#include <utility>

#include "base/Allocator.h"
#include "base/Error.h"

namespace nimbrel::renderer {

template <class T>
class OwnedArray {
 public:
  OwnedArray() = default;
  // Room for `capacity` items. OutOfMemory.
  [[nodiscard]] static Result<OwnedArray> make(Allocator& allocator, std::size_t capacity) noexcept {
    OwnedArray made;
    if (capacity == 0) return made;
    made.allocator_ = &allocator;
    made.room_ = TRY(allocator.allocArray<T>(capacity));
    return made;
  }

  OwnedArray(OwnedArray&& other) noexcept
      : allocator_(std::exchange(other.allocator_, nullptr)),
        room_(std::exchange(other.room_, {})),
        size_(std::exchange(other.size_, 0)) {}
  OwnedArray& operator=(OwnedArray&& other) noexcept {
    if (this != &other) {
      release();
      allocator_ = std::exchange(other.allocator_, nullptr);
      room_ = std::exchange(other.room_, {});
      size_ = std::exchange(other.size_, 0);
    }
    return *this;
  }
  ~OwnedArray() { release(); }

  // There must be room left.
  void append(T item) noexcept { std::construct_at(&room_[size_++], std::move(item)); }

  std::span<T> items() noexcept { return room_.first(size_); }
  std::span<const T> items() const noexcept { return room_.first(size_); }
  bool empty() const noexcept { return size_ == 0; }

 private:
  void release() noexcept {
    std::destroy(room_.begin(), room_.begin() + static_cast<std::ptrdiff_t>(size_));
    if (!room_.empty()) allocator_->freeArray(room_);
    room_ = {};
    size_ = 0;
  }

  Allocator* allocator_ = nullptr;
  std::span<T> room_;
  std::size_t size_ = 0;
};

}  // namespace nimbrel::renderer
