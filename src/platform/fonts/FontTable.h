#pragma once

// A copy of one of a font's tables, in memory of an allocator, handed back
// to it when the copy goes.

#include <cstddef>
#include <span>
#include <utility>

#include "base/Allocator.h"

namespace nimbrel::platform::fonts {

class FontTable {
 public:
  FontTable(Allocator& allocator, std::span<std::byte> bytes) noexcept : allocator_(&allocator), bytes_(bytes) {}
  FontTable(FontTable&& other) noexcept
      : allocator_(other.allocator_), bytes_(std::exchange(other.bytes_, {})) {}
  FontTable& operator=(FontTable&& other) noexcept {
    if (this != &other) {
      release();
      allocator_ = other.allocator_;
      bytes_ = std::exchange(other.bytes_, {});
    }
    return *this;
  }
  ~FontTable() { release(); }

  std::span<const std::byte> bytes() const noexcept { return bytes_; }

 private:
  void release() noexcept {
    if (!bytes_.empty()) allocator_->freeArray(bytes_);
    bytes_ = {};
  }

  Allocator* allocator_;
  std::span<std::byte> bytes_;
};

}  // namespace nimbrel::platform::fonts
