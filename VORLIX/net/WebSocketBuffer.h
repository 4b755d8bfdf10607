#pragma once

// The bytes received on one WebSocket connection and not yet decoded.
// Taking a frame from the front moves a read offset rather than the rest
// of the bytes; the storage is renewed once that dead prefix passes 1 MiB,
// and given back whenever everything was taken.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vorlix {

class WebSocketBuffer {
 public:
  static constexpr std::size_t deadPrefixBound = 1'048'576;

  void append(std::span<const std::uint8_t> bytes);
  std::span<const std::uint8_t> unread() const { return {storage_.data() + offset_, storage_.size() - offset_}; }
  std::size_t size() const { return storage_.size() - offset_; }
  bool empty() const { return size() == 0; }
  // Drops `count` bytes, at most size(), from the front.
  void consume(std::size_t count);

  // Bytes taken but still held in the storage, and the storage itself.
  std::size_t deadPrefix() const { return offset_; }
  std::size_t capacity() const { return storage_.capacity(); }

 private:
  std::vector<std::uint8_t> storage_;
  std::size_t offset_ = 0;
};

}  // namespace vorlix
