#pragma once

// A hash map inside a page block, keyed by a cell's byte offset in the block.
// Its region holds a 16-byte header, one metadata byte per slot, the keys, then
// the values. The map is known by the offset of its metadata bytes; the header
// sits right before them, so the map is found again from that one offset.

#include <cstddef>
#include <cstdint>

namespace nimbrel::terminal {

struct OffsetHashMapHeader {
  std::uint32_t values = 0;  // offset of the values from the metadata start
  std::uint32_t keys = 0;    // offset of the keys from the metadata start
  std::uint32_t capacity = 0;
  std::uint32_t count = 0;

  constexpr bool operator==(const OffsetHashMapHeader&) const = default;
};
static_assert(sizeof(OffsetHashMapHeader) == 16);

struct OffsetHashMapLayout {
  std::uint64_t capacity = 0;  // slots: a power of two, or 0
  std::uint64_t metadata_start = 0;  // from the start of the map's region
  std::uint64_t keys_start = 0;
  std::uint64_t values_start = 0;
  std::uint64_t total_size = 0;

  constexpr bool operator==(const OffsetHashMapLayout&) const = default;
};

constexpr OffsetHashMapLayout offsetHashMapLayout(std::uint64_t capacity, std::uint64_t value_size,
                                                  std::uint64_t value_alignment) {
  const auto alignUp = [](std::uint64_t n, std::uint64_t alignment) {
    return (n + alignment - 1) / alignment * alignment;
  };
  OffsetHashMapLayout result;
  result.capacity = capacity;
  result.metadata_start = sizeof(OffsetHashMapHeader);
  result.keys_start = alignUp(result.metadata_start + capacity, sizeof(std::uint32_t));
  result.values_start = alignUp(result.keys_start + capacity * sizeof(std::uint32_t), value_alignment);
  const std::uint64_t end = result.values_start + capacity * value_size;
  result.total_size = alignUp(end, value_alignment > 4 ? value_alignment : 4);
  return result;
}

// Writes the header of an empty map into the zeroed region at `offset`;
// returns the offset of the map's metadata bytes.
std::uint32_t initOffsetHashMap(std::byte* base, std::uint32_t offset, const OffsetHashMapLayout& layout);

template <class Value>
class OffsetHashMap {
 public:
  using Layout = OffsetHashMapLayout;

  static constexpr Layout layout(std::uint64_t capacity) {
    return offsetHashMapLayout(capacity, sizeof(Value), alignof(Value));
  }

  OffsetHashMap() = default;
  OffsetHashMap(std::byte* base, std::uint32_t offset, const Layout& layout)
      : metadata_offset_(initOffsetHashMap(base, offset, layout)) {}

  const OffsetHashMapHeader& header(const std::byte* base) const {
    return *reinterpret_cast<const OffsetHashMapHeader*>(base + metadata_offset_ -
                                                         sizeof(OffsetHashMapHeader));
  }

  std::uint32_t metadataOffset() const { return metadata_offset_; }

 private:
  std::uint32_t metadata_offset_ = 0;  // in the block
};

}  // namespace nimbrel::terminal
