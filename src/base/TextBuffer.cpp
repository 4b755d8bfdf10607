#include "base/TextBuffer.h"

#include <cstring>
#include <utility>

namespace nimbrel {

Result<void> TextBuffer::write(std::string_view bytes) noexcept {
  if (bytes.empty()) return {};
  TRY(bytes_.reserve(allocator_, bytes_.size() + bytes.size()));
  for (const char byte : bytes) TRY(bytes_.append(allocator_, byte));
  return {};
}

Result<AllocatedText> TextBuffer::take() noexcept {
  TRY(bytes_.append(allocator_, '\0'));
  const std::size_t size = bytes_.size();
  char* text = bytes_.begin();
  if (bytes_.capacity() != size && !allocator_.resize(text, bytes_.capacity(), size, 1)) {
    auto* const exact = static_cast<char*>(allocator_.allocate(size, 1));
    if (exact == nullptr) {
      bytes_.truncate(size - 1);
      return fail(Error::OutOfMemory);
    }
    std::memcpy(exact, text, size);
    bytes_.release(allocator_);
    text = exact;
  }
  // The memory is the text's now: the buffer lets go of it without freeing.
  [[maybe_unused]] GrowableArray<char> given_away = std::move(bytes_);
  return AllocatedText(allocator_, {text, size - 1});
}

}  // namespace nimbrel
