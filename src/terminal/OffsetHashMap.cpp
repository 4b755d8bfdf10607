/*
 * Handles the slots and keys of a linear-probing map that lives in a block; each operation on a
 * map takes the block's base and reaches the header, metadata and keys by offset. Lookups go
 * through probe, which reports the key's slot or the place where it could go. Claiming a slot ends
 * in occupy, which writes metadata and key and raises the count, while the value is left to the
 * caller. Removal lowers the count but leaves a tombstone, so the count covers used slots only.
 */
#include "terminal/OffsetHashMap.h"

#include <array>
#include <cassert>
#include <span>

#include "base/Wyhash.h"

namespace nimbrel::terminal {

std::uint32_t initOffsetHashMap(std::byte* base, std::uint32_t offset, const OffsetHashMapLayout& layout) {
  // Header offsets count from here, not from the region's start: 64 slots of 2-byte values have
  // keys at 80 and values at 336 in the region, stored as 64 and 320.
  const auto metadata = std::uint32_t(offset + layout.metadata_start);
  // The metadata bytes are already zero: every slot free.
  *reinterpret_cast<OffsetHashMapHeader*>(base + offset) = {
      .values = std::uint32_t(layout.values_start - layout.metadata_start),
      .keys = std::uint32_t(layout.keys_start - layout.metadata_start),
      .capacity = std::uint32_t(layout.capacity),
      .count = 0,
  };
  return metadata;
}

std::uint64_t OffsetHashMapSlots::hash(std::uint32_t key) {
  const std::array<std::uint8_t, 4> bytes = {std::uint8_t(key), std::uint8_t(key >> 8), std::uint8_t(key >> 16),
                                             std::uint8_t(key >> 24)};
  return Wyhash::hash(bytes);
}

std::uint8_t OffsetHashMapSlots::usedMetadata(std::uint32_t key) { return std::uint8_t(used_bit | (hash(key) >> 57)); }

OffsetHashMapSlots::Probe OffsetHashMapSlots::probe(const std::byte* base, std::uint32_t key) const {
  const std::uint32_t capacity = header(base).capacity;
  const std::uint64_t key_hash = hash(key);
  // With the used bit set this is at least 0x80, so it cannot equal a free slot or a tombstone.
  const auto fingerprint = std::uint8_t(used_bit | (key_hash >> 57));
  Probe result;
  for (std::uint32_t i = 0; i < capacity; ++i) {
    // The mask wraps the probe because the capacity is a power of two: with 16 slots, a hash
    // ending in 14 visits 14, 15, 0, 1.
    const auto slot = std::uint32_t((key_hash + i) & (capacity - 1));
    const std::uint8_t state = metadata(base, slot);
    if (state == free_slot) {
      if (!result.vacant) result.vacant = slot;
      return result;
    }
    if (state == tombstone) {
      // The search goes on, as the key may sit further along; claiming this slot at once could
      // store the key twice.
      if (!result.vacant) result.vacant = slot;
    } else if (state == fingerprint && this->key(base, slot) == key) {
      result.found = slot;
      return result;
    }
  }
  return result;
}

std::uint32_t OffsetHashMapSlots::occupy(std::byte* base, std::uint32_t slot, std::uint32_t key) {
  mutableMetadata(base, slot) = usedMetadata(key);
  *reinterpret_cast<std::uint32_t*>(base + metadata_offset_ + header(base).keys +
                                    std::size_t{slot} * sizeof(std::uint32_t)) = key;
  ++mutableHeader(base).count;
  return slot;
}

std::optional<std::uint32_t> OffsetHashMapSlots::find(const std::byte* base, std::uint32_t key) const {
  // Spares a map emptied by removals a walk over its tombstones.
  if (header(base).count == 0) return std::nullopt;
  return probe(base, key).found;
}

Result<std::uint32_t> OffsetHashMapSlots::claimAbsent(std::byte* base, std::uint32_t key) {
  if (full(base)) return fail(Error::OutOfMemory);
  const std::uint32_t capacity = header(base).capacity;
  const std::uint64_t home = hash(key);
  // Below capacity, some slot is free or a tombstone.
  for (std::uint32_t i = 0; i < capacity; ++i) {
    const auto slot = std::uint32_t((home + i) & (capacity - 1));
    if (!used(base, slot)) return occupy(base, slot, key);
  }
  assert(false && "a map below capacity has an unused slot");
  return fail(Error::OutOfMemory);
}

OffsetHashMapSlots::SlotOf OffsetHashMapSlots::claimUnchecked(std::byte* base, std::uint32_t key) {
  const Probe found = probe(base, key);
  if (found.found) return {*found.found, true};
  assert(found.vacant);
  return {occupy(base, *found.vacant, key), false};
}

Result<OffsetHashMapSlots::SlotOf> OffsetHashMapSlots::claim(std::byte* base, std::uint32_t key) {
  // A full map can still hold the key, so it is looked up before the claim fails.
  if (!full(base)) return claimUnchecked(base, key);
  const auto slot = find(base, key);
  if (!slot) return fail(Error::OutOfMemory);
  return SlotOf{*slot, true};
}

void OffsetHashMapSlots::remove(std::byte* base, std::uint32_t slot) {
  assert(used(base, slot));
  // Marking the slot free instead would end later probes here and hide keys stored beyond it.
  mutableMetadata(base, slot) = tombstone;
  --mutableHeader(base).count;
}

}  // namespace nimbrel::terminal
