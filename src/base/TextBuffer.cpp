/*
 * Gathers bytes in allocator memory and gives that memory away, copying it only when it cannot be
 * shrunk in place. take adds a zero byte and leaves the rest to takeBytes.
 */
#include "base/TextBuffer.h"

#include <cstring>
#include <utility>

namespace nimbrel {

Result<void> TextBuffer::write(std::string_view bytes) noexcept {
  if (bytes.empty()) return {};
  // Reserving the full size first lets a failure happen before any byte is appended.
  TRY(bytes_.reserve(allocator_, bytes_.size() + bytes.size()));
  for (const char byte : bytes) TRY(bytes_.append(allocator_, byte));
  return {};
}

Result<AllocatedText> TextBuffer::take() noexcept {
  TRY(bytes_.append(allocator_, '\0'));
  const Result<std::span<char>> text = takeBytes();
  if (!text) {
    // Removes the zero byte again, so text() reads as before the call.
    bytes_.truncate(bytes_.size() - 1);
    return fail(text.error());
  }
  return AllocatedText(allocator_, {text->data(), text->size() - 1});
}

Result<std::span<char>> TextBuffer::takeBytes() noexcept {
  const std::size_t size = bytes_.size();
  if (size == 0) {
    bytes_.release(allocator_);
    return std::span<char>{};
  }
  char* bytes = bytes_.begin();
  if (bytes_.capacity() != size && !allocator_.resize(bytes, bytes_.capacity(), size, 1)) {
    auto* const exact = static_cast<char*>(allocator_.allocate(size, 1));
    if (exact == nullptr) return fail(Error::OutOfMemory);
    std::memcpy(exact, bytes, size);
    // The old memory is released only after the copy exists, so a failed allocation loses nothing.
    bytes_.release(allocator_);
    bytes = exact;
  }
  // The memory is the caller's now: the buffer lets go of it without freeing.
  [[maybe_unused]] GrowableArray<char> given_away = std::move(bytes_);
  return std::span<char>(bytes, size);
}

}  // namespace nimbrel
