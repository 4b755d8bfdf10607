#pragma once

// A text a terminal keeps, such as its working directory: a growable byte
// buffer from the terminal's allocator. A text that is not empty is followed
// by a zero byte that its length does not count, so it can be handed on as
// a C string.

#include <cstddef>
#include <string_view>

#include "base/Allocator.h"

namespace nimbrel::terminal {

class OwnedText {
 public:
  explicit OwnedText(Allocator& allocator) noexcept : allocator_(&allocator) {}
  OwnedText(OwnedText&& other) noexcept;
  OwnedText& operator=(OwnedText&& other) noexcept;
  ~OwnedText();

  // Replaces the text, reusing the buffer when it is large enough.
  // OutOfMemory leaves the text empty.
  [[nodiscard]] Result<void> set(std::string_view text) noexcept;

  std::string_view view() const noexcept { return {data_, len_}; }
  std::size_t capacity() const noexcept { return capacity_; }

 private:
  // Grows the buffer until it holds `needed` bytes, keeping the first len_.
  [[nodiscard]] Result<void> reserve(std::size_t needed) noexcept;
  void release() noexcept;

  Allocator* allocator_;
  char* data_ = nullptr;
  std::size_t len_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace nimbrel::terminal
