#pragma once

// The memory a configuration record's values live in: allocations come from
// large blocks and are never freed one by one; destroying the arena releases
// them all.

#include <cstddef>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/Writer.h"

namespace nimbrel::config {

class Arena final : public Allocator {
 public:
  explicit Arena(Allocator& upstream = heapAllocator()) noexcept : upstream_(upstream) {}
  ~Arena() override;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  [[nodiscard]] void* allocate(std::size_t size, std::size_t alignment) noexcept override;
  // Shrinking always works; growing only for the latest block while its
  // chunk has room.
  [[nodiscard]] bool resize(void* block, std::size_t old_size, std::size_t new_size,
                            std::size_t alignment) noexcept override;
  void free(void*, std::size_t, std::size_t) noexcept override {}

  // Where the blocks come from.
  Allocator& upstream() const noexcept { return upstream_; }
  // Bytes in use of the newest block from upstream, its header included; 0
  // before the first allocation.
  std::size_t endIndex() const noexcept { return chunk_ == nullptr ? 0 : used_; }

 private:
  struct Chunk {
    Chunk* previous;
    std::size_t size;  // including this header
  };

  // A block of the current chunk, or null when it has no room.
  void* carve(std::size_t size, std::size_t alignment) noexcept;

  Allocator& upstream_;
  Chunk* chunk_ = nullptr;
  std::size_t used_ = 0;  // bytes of the current chunk in use, header included
  void* latest_ = nullptr;
};

// A copy of the text followed by a zero byte, which the view leaves out.
[[nodiscard]] Result<std::string_view> copyText(Allocator& allocator, std::string_view text) noexcept;

// The text that `value.format(writer)` writes, as a copy followed by a zero
// byte. The writer's errors, or OutOfMemory.
template <class T>
[[nodiscard]] Result<std::string_view> copyFormatted(Allocator& allocator, const T& value) noexcept {
  input::CountingWriter counter;
  TRY(value.format(counter));
  auto* const text = static_cast<char*>(allocator.allocate(counter.count + 1, 1));
  if (text == nullptr) return fail(Error::OutOfMemory);
  input::SpanWriter out({text, counter.count});
  if (const Result<void> written = value.format(out); !written) {
    allocator.free(text, counter.count + 1, 1);
    return fail(written.error());
  }
  text[counter.count] = '\0';
  return std::string_view(text, counter.count);
}

// Hands `use` the text that `value.format(writer)` writes, kept in heap
// memory for the call only: for a message that is copied where it goes. The
// result of `use`, or the writer's errors or OutOfMemory.
template <class T, class Use>
[[nodiscard]] Result<void> withFormatted(const T& value, Use&& use) noexcept {
  Allocator& scratch = heapAllocator();
  const std::string_view text = TRY(copyFormatted(scratch, value));
  const Result<void> used = use(text);
  scratch.free(const_cast<char*>(text.data()), text.size() + 1, 1);
  return used;
}

}  // namespace nimbrel::config
