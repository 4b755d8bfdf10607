#pragma once

// A hash map inside a page block, keyed by a cell's byte offset in the block.
// Its region holds a 16-byte header, one metadata byte per slot, the keys, then
// the values. The map is known by the offset of its metadata bytes; the header
// sits right before them, so the map is found again from that one offset.
//
// Probing is linear from the key's home slot. A metadata byte tells a slot's
// state: free, a tombstone left by a removal, or used with a 7-bit
// fingerprint of its key's hash, so most mismatches are skipped without
// reading the key. Every search looks at most `capacity` slots.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/Error.h"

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

// The slots and keys of a map, whatever its values.
class OffsetHashMapSlots {
 public:
  static constexpr std::uint8_t free_slot = 0;
  static constexpr std::uint8_t tombstone = 1;
  static constexpr std::uint8_t used_bit = 0x80;

  // The metadata byte of a slot holding `key`: the used bit and the top 7
  // bits of the key's hash.
  static std::uint8_t usedMetadata(std::uint32_t key);
  // The Wyhash of the key's four little-endian bytes.
  static std::uint64_t hash(std::uint32_t key);

  struct SlotOf {
    std::uint32_t slot = 0;
    bool found_existing = false;
  };

  OffsetHashMapSlots() = default;
  explicit OffsetHashMapSlots(std::uint32_t metadata_offset) : metadata_offset_(metadata_offset) {}

  // The slot holding `key`, or none.
  std::optional<std::uint32_t> find(const std::byte* base, std::uint32_t key) const;
  // A slot for a key known to be absent: the first one from its home that is
  // not used. OutOfMemory when the map is full.
  [[nodiscard]] Result<std::uint32_t> claimAbsent(std::byte* base, std::uint32_t key);
  // The key's slot, claimed when absent, without checking the capacity: only
  // for use where the map is known to have room, as right after a removal.
  SlotOf claimUnchecked(std::byte* base, std::uint32_t key);
  // The key's slot, claimed when absent and the map has room. OutOfMemory when
  // the map is full and the key is absent.
  [[nodiscard]] Result<SlotOf> claim(std::byte* base, std::uint32_t key);
  // Turns the used slot into a tombstone.
  void remove(std::byte* base, std::uint32_t slot);

  const OffsetHashMapHeader& header(const std::byte* base) const {
    return *reinterpret_cast<const OffsetHashMapHeader*>(base + metadata_offset_ - sizeof(OffsetHashMapHeader));
  }
  bool full(const std::byte* base) const { return header(base).count == header(base).capacity; }
  // Whether three quarters of the slots are used: past that, linear probing
  // slows down sharply, so a map that can be grown had better grow first.
  bool atLoadLimit(const std::byte* base) const {
    return std::uint64_t{header(base).count} * 4 >= std::uint64_t{header(base).capacity} * 3;
  }
  std::uint8_t metadata(const std::byte* base, std::uint32_t slot) const {
    return *reinterpret_cast<const std::uint8_t*>(base + metadata_offset_ + slot);
  }
  bool used(const std::byte* base, std::uint32_t slot) const { return (metadata(base, slot) & used_bit) != 0; }
  std::uint32_t key(const std::byte* base, std::uint32_t slot) const {
    return *reinterpret_cast<const std::uint32_t*>(base + metadata_offset_ + header(base).keys +
                                                    std::size_t{slot} * sizeof(std::uint32_t));
  }

  std::uint32_t metadataOffset() const { return metadata_offset_; }

 protected:
  std::uint32_t metadata_offset_ = 0;  // in the block

 private:
  struct Probe {
    std::optional<std::uint32_t> found;
    // Where the key would go: the first tombstone passed, else the free slot
    // that ended the search.
    std::optional<std::uint32_t> vacant;
  };
  Probe probe(const std::byte* base, std::uint32_t key) const;
  std::uint32_t occupy(std::byte* base, std::uint32_t slot, std::uint32_t key);

  OffsetHashMapHeader& mutableHeader(std::byte* base) {
    return *reinterpret_cast<OffsetHashMapHeader*>(base + metadata_offset_ - sizeof(OffsetHashMapHeader));
  }
  std::uint8_t& mutableMetadata(std::byte* base, std::uint32_t slot) {
    return *reinterpret_cast<std::uint8_t*>(base + metadata_offset_ + slot);
  }
};

template <class Value>
class OffsetHashMap : public OffsetHashMapSlots {
 public:
  using Layout = OffsetHashMapLayout;

  static constexpr Layout layout(std::uint64_t capacity) {
    return offsetHashMapLayout(capacity, sizeof(Value), alignof(Value));
  }

  struct GetOrPut {
    Value* value = nullptr;
    bool found_existing = false;
  };

  OffsetHashMap() = default;
  OffsetHashMap(std::byte* base, std::uint32_t offset, const Layout& layout)
      : OffsetHashMapSlots(initOffsetHashMap(base, offset, layout)) {}

  Value& valueAt(std::byte* base, std::uint32_t slot) const {
    return *reinterpret_cast<Value*>(base + metadata_offset_ + header(base).values + std::size_t{slot} * sizeof(Value));
  }
  const Value& valueAt(const std::byte* base, std::uint32_t slot) const {
    return *reinterpret_cast<const Value*>(base + metadata_offset_ + header(base).values +
                                           std::size_t{slot} * sizeof(Value));
  }

  // The key's value, to read or change; null when absent.
  Value* get(std::byte* base, std::uint32_t key) const {
    const auto slot = find(base, key);
    return slot ? &valueAt(base, *slot) : nullptr;
  }
  const Value* get(const std::byte* base, std::uint32_t key) const {
    const auto slot = find(base, key);
    return slot ? &valueAt(base, *slot) : nullptr;
  }

  // Adds a key known to be absent. OutOfMemory when the map is full.
  [[nodiscard]] Result<void> putNoClobber(std::byte* base, std::uint32_t key, const Value& value) {
    valueAt(base, TRY(claimAbsent(base, key))) = value;
    return {};
  }

  // Sets the key's value, adding the key when absent; only right after a removal.
  void put(std::byte* base, std::uint32_t key, const Value& value) {
    valueAt(base, claimUnchecked(base, key).slot) = value;
  }

  // The key's value, added (value-initialised) when absent. OutOfMemory when
  // the map is full and the key is absent.
  [[nodiscard]] Result<GetOrPut> getOrPut(std::byte* base, std::uint32_t key) {
    const SlotOf slot = TRY(claim(base, key));
    Value& value = valueAt(base, slot.slot);
    if (!slot.found_existing) value = Value{};
    return GetOrPut{&value, slot.found_existing};
  }

  // Moves the entry of key `from` to key `to`; false when `from` is absent.
  bool moveKey(std::byte* base, std::uint32_t from, std::uint32_t to) {
    const auto slot = find(base, from);
    if (!slot) return false;
    const Value value = valueAt(base, *slot);
    remove(base, *slot);
    put(base, to, value);
    return true;
  }

  // Calls visit(key, value) for every entry.
  template <class Visit>
  void forEach(const std::byte* base, Visit&& visit) const {
    for (std::uint32_t slot = 0; slot < header(base).capacity; ++slot) {
      if (used(base, slot)) visit(key(base, slot), valueAt(base, slot));
    }
  }
};

}  // namespace nimbrel::terminal
