#pragma once

// A path made for a caller, in memory from the caller's allocator and followed
// by a zero byte so that it can go straight to the system. The memory goes back
// to that allocator when the path is dropped, so a path computed and not
// handed on is released on every way out.

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "base/Allocator.h"
#include "base/Error.h"

namespace nimbrel::platform {

class AllocatedPath {
 public:
  // The pieces joined by "/". Empty pieces are skipped; between two pieces one
  // "/" is added when neither brings one, and one of the two is dropped when
  // both do. OutOfMemory.
  [[nodiscard]] static Result<AllocatedPath> join(Allocator& allocator,
                                                  std::initializer_list<std::string_view> pieces) noexcept;

  AllocatedPath(AllocatedPath&& other) noexcept
      : allocator_(other.allocator_), text_(std::exchange(other.text_, nullptr)), size_(other.size_) {}
  AllocatedPath& operator=(AllocatedPath&&) = delete;
  ~AllocatedPath();

  std::string_view view() const noexcept { return {text_, size_}; }
  const char* c_str() const noexcept { return text_; }

 private:
  AllocatedPath(Allocator& allocator, char* text, std::size_t size) noexcept
      : allocator_(&allocator), text_(text), size_(size) {}

  Allocator* allocator_;
  char* text_;
  std::size_t size_;
};

}  // namespace nimbrel::platform
