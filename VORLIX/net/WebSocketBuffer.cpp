#include "net/WebSocketBuffer.h"

namespace vorlix {

void WebSocketBuffer::append(std::span<const std::uint8_t> bytes) {
  storage_.insert(storage_.end(), bytes.begin(), bytes.end());
}

void WebSocketBuffer::consume(std::size_t count) {
  offset_ += count;
  if (offset_ >= storage_.size()) {
    // Moved from a new vector, not cleared, so that the storage goes.
    storage_ = std::vector<std::uint8_t>();
    offset_ = 0;
  } else if (offset_ > deadPrefixBound) {
    storage_ = std::vector<std::uint8_t>(storage_.begin() + static_cast<std::ptrdiff_t>(offset_), storage_.end());
    offset_ = 0;
  }
}

}  // namespace vorlix
