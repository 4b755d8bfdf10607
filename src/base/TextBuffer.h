#pragma once

// A writer that keeps what it is given in growing memory of an allocator, for
// a text that is then handed on whole.

#include <span>
#include <string_view>

#include "base/AllocatedText.h"
#include "base/GrowableArray.h"
#include "base/Writer.h"

namespace nimbrel {

class TextBuffer final : public input::Writer {
 public:
  explicit TextBuffer(Allocator& allocator) noexcept : allocator_(allocator) {}
  ~TextBuffer() { bytes_.release(allocator_); }
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;

  // OutOfMemory when the buffer cannot grow; nothing is written then.
  [[nodiscard]] Result<void> write(std::string_view bytes) noexcept override;
  // Room for `capacity` bytes in all. OutOfMemory.
  [[nodiscard]] Result<void> reserve(std::size_t capacity) noexcept { return bytes_.reserve(allocator_, capacity); }

  std::string_view text() const noexcept { return {bytes_.begin(), bytes_.size()}; }
  // Empty again, its memory kept for what comes next.
  void clear() noexcept { bytes_.clear(); }

  // What was written, followed by a zero byte, in memory of exactly its
  // length + 1 (the buffer's own, shrunk in place when the allocator can);
  // the buffer is then empty. OutOfMemory leaves the buffer as it was.
  [[nodiscard]] Result<AllocatedText> take() noexcept;
  // What was written, in memory of exactly its length, no zero byte after
  // it, or no memory when nothing was; the caller frees it through the
  // buffer's allocator. OutOfMemory leaves the buffer as it was.
  [[nodiscard]] Result<std::span<char>> takeBytes() noexcept;

 private:
  Allocator& allocator_;
  GrowableArray<char> bytes_;
};

}  // namespace nimbrel
