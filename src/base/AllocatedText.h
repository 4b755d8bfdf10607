#pragma once

// A text made for a caller in memory of the caller's allocator, followed by a
// zero byte that its length leaves out, so it can go on as a C string. The
// length + 1 bytes go back to that allocator when the handle goes.

#include <cstddef>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"

namespace nimbrel {

class AllocatedText {
 public:
  // Takes over `text`, which `allocator` made in text.size() + 1 bytes, its
  // zero byte last.
  AllocatedText(Allocator& allocator, std::string_view text) noexcept
      : allocator_(&allocator), text_(text.data()), size_(text.size()) {}
  // A copy of `text`. OutOfMemory.
  [[nodiscard]] static Result<AllocatedText> copy(Allocator& allocator, std::string_view text) noexcept;

  AllocatedText(AllocatedText&& other) noexcept;
  AllocatedText& operator=(AllocatedText&& other) noexcept;
  ~AllocatedText() { release(); }

  std::string_view view() const noexcept { return {text_, size_}; }
  const char* c_str() const noexcept { return text_; }
  std::size_t size() const noexcept { return size_; }

 private:
  void release() noexcept;

  Allocator* allocator_;
  const char* text_;  // null once moved from
  std::size_t size_;
};

}  // namespace nimbrel
