#pragma once

// The open-addressing map a font grid keeps its caches in: one metadata byte
// per slot (free, deleted, or 0x80 | the top 7 bits of the key's hash), a
// key array and a value array in one block. At most 80 % of the slots are
// used. It takes no lock: its owner's lock guards it. Keys and values are
// trivially copyable.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <span>
#include <type_traits>

#include "base/Allocator.h"
#include "base/Error.h"

namespace nimbrel::font {

template <class K, class V, class Hash, class Equal = std::equal_to<K>>
class SlotMap {
  static_assert(std::is_trivially_copyable_v<K> && std::is_trivially_copyable_v<V>);

 public:
  using Key = K;
  using Value = V;

  SlotMap() = default;

  // Storage with room for `entries` insertions. OutOfMemory.
  [[nodiscard]] Result<void> init(Allocator& allocator, std::size_t entries) noexcept {
    return rehash(allocator, capacityFor(entries));
  }
  // One free for a map with storage, none without; the map is empty after.
  void deinit(Allocator& allocator) noexcept {
    if (!block_.empty()) allocator.free(block_.data(), block_.size(), block_align);
    *this = SlotMap();
  }

  std::optional<std::size_t> slotOf(const Key& key) const noexcept {
    if (capacity_ == 0) return std::nullopt;
    const std::uint64_t hash = Hash{}(key);
    const auto tag = std::uint8_t(0x80 | hash >> 57);
    const std::size_t mask = capacity_ - 1;
    for (std::size_t i = hash & mask, probes = 0; probes < capacity_; i = (i + 1) & mask, ++probes) {
      if (metadata_[i] == free_slot) return std::nullopt;
      if (metadata_[i] == tag && Equal{}(keys_[i], key)) return i;
    }
    return std::nullopt;
  }
  const Value* find(const Key& key) const noexcept {
    const auto slot = slotOf(key);
    return slot ? &values_[*slot] : nullptr;
  }

  std::size_t available() const noexcept { return available_; }
  std::size_t size() const noexcept { return used_; }
  std::size_t capacity() const noexcept { return capacity_; }

  // Doubles (at least) the slots; OutOfMemory leaves the map as it was.
  [[nodiscard]] Result<void> grow(Allocator& allocator) noexcept {
    const std::size_t counted = capacity_ == 0 ? 1 : capacity_;
    const std::size_t wanted = ((counted * max_load_percent / 100) * 100 + 100) / max_load_percent;
    return rehash(allocator, std::max(min_capacity, std::bit_ceil(wanted + 1)));
  }
  // The new key's slot; the key must be absent and a slot available.
  std::size_t insert(const Key& key, const Value& value) noexcept {
    const std::uint64_t hash = Hash{}(key);
    const std::size_t mask = capacity_ - 1;
    std::size_t i = hash & mask;
    while (metadata_[i] & 0x80) i = (i + 1) & mask;
    metadata_[i] = std::uint8_t(0x80 | hash >> 57);
    keys_[i] = key;
    values_[i] = value;
    ++used_;
    --available_;
    return i;
  }
  const Key& keyAt(std::size_t slot) const noexcept { return keys_[slot]; }
  Value& valueAt(std::size_t slot) noexcept { return values_[slot]; }
  void set(std::size_t slot, const Value& value) noexcept { values_[slot] = value; }
  // The entry's slot is marked deleted.
  void remove(std::size_t slot) noexcept {
    metadata_[slot] = deleted_slot;
    --used_;
    ++available_;
  }

  // Calls `visit(key, value)` for every entry.
  template <class Visit>
  void forEach(Visit&& visit) noexcept {
    for (std::size_t i = 0; i < capacity_; ++i) {
      if (metadata_[i] & 0x80) visit(keys_[i], values_[i]);
    }
  }

 private:
  // Copies share storage: only the map itself makes them, while rehashing.
  SlotMap(const SlotMap&) = default;
  SlotMap& operator=(const SlotMap&) = default;

  static constexpr std::size_t block_align = std::max(alignof(Key), alignof(Value));
  static constexpr std::uint8_t free_slot = 0;
  static constexpr std::uint8_t deleted_slot = 1;
  static constexpr std::size_t min_capacity = 8;
  static constexpr std::size_t max_load_percent = 80;

  static std::size_t capacityFor(std::size_t entries) noexcept {
    return std::max(min_capacity, std::bit_ceil(entries * 100 / max_load_percent + 1));
  }

  [[nodiscard]] Result<void> rehash(Allocator& allocator, std::size_t capacity) noexcept {
    constexpr std::size_t key_align = alignof(Key), value_align = alignof(Value);
    const std::size_t keys_at = (capacity + key_align - 1) / key_align * key_align;
    const std::size_t values_end = keys_at + capacity * sizeof(Key);
    const std::size_t values_at = (values_end + value_align - 1) / value_align * value_align;
    const std::size_t bytes = values_at + capacity * sizeof(Value);
    auto* const block = static_cast<std::byte*>(allocator.allocate(bytes, block_align));
    if (block == nullptr) return fail(Error::OutOfMemory);
    SlotMap grown;
    grown.block_ = {block, bytes};
    grown.metadata_ = reinterpret_cast<std::uint8_t*>(block);
    grown.keys_ = new (block + keys_at) Key[capacity];
    grown.values_ = new (block + values_at) Value[capacity];
    std::memset(grown.metadata_, free_slot, capacity);
    grown.capacity_ = capacity;
    grown.available_ = capacity * max_load_percent / 100;
    forEach([&](const Key& key, const Value& value) { grown.insert(key, value); });
    deinit(allocator);
    *this = grown;
    return {};
  }

  std::span<std::byte> block_;
  std::uint8_t* metadata_ = nullptr;
  Key* keys_ = nullptr;
  Value* values_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
  std::size_t available_ = 0;
};

}  // namespace nimbrel::font
