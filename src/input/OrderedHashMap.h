#pragma once

// An insertion-ordered hash map over an Allocator. Entries sit in one array in
// the order they were added, each with the low 32 bits of its key's hash;
// removing one moves the last entry into its place. An open-addressing index
// over the array finds a key without a scan: probing compares stored hashes
// before it calls the key equality.
//
// A plain handle, like GrowableArray: its owner releases it once with the
// allocator that filled it. KeyTraits gives `static std::uint32_t hash(const
// K&)` and `static bool eql(const K&, const K&)`, which must agree.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <type_traits>

#include "Allocator.h"
#include "Error.h"

namespace nimbrel::input {

template <class K, class V, class KeyTraits>
class OrderedHashMap {
 public:
  struct Entry {
    K key;
    V value;
    std::uint32_t hash;
  };
  static_assert(std::is_trivially_copyable_v<Entry>);

  struct Slot {
    std::size_t index;
    bool found;
  };

  std::span<Entry> entries() const noexcept { return {entries_, size_}; }
  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }

  // The position of the key's entry. Allocates nothing.
  std::optional<std::size_t> find(const K& key) const noexcept {
    if (index_slots_ == 0) return std::nullopt;
    const std::uint32_t hash = KeyTraits::hash(key);
    for (std::size_t slot = hash & mask();; slot = (slot + 1) & mask()) {
      const std::uint32_t position = index_[slot];
      if (position == 0) return std::nullopt;
      const Entry& entry = entries_[position - 1];
      if (entry.hash == hash && KeyTraits::eql(entry.key, key)) return position - 1;
    }
  }

  // Room for `count` entries, so that adding up to that many cannot fail. On
  // OutOfMemory the map is as it was.
  [[nodiscard]] Result<void> reserve(Allocator& allocator, std::size_t count) noexcept {
    if (count <= capacity_) return {};
    const std::size_t capacity = std::max<std::size_t>(count, capacity_ + capacity_ / 2 + 8);
    // At most half the index is used, so that every probe meets an empty slot soon.
    const std::size_t index_slots = std::bit_ceil(2 * capacity);
    auto* const entries = static_cast<Entry*>(allocator.allocate(capacity * sizeof(Entry), alignof(Entry)));
    if (entries == nullptr) return fail(Error::OutOfMemory);
    auto* const index = static_cast<std::uint32_t*>(
        allocator.allocate(index_slots * sizeof(std::uint32_t), alignof(std::uint32_t)));
    if (index == nullptr) {
      allocator.free(entries, capacity * sizeof(Entry), alignof(Entry));
      return fail(Error::OutOfMemory);
    }
    if (size_ != 0) std::memcpy(entries, entries_, size_ * sizeof(Entry));
    freeStorage(allocator);
    entries_ = entries;
    capacity_ = std::uint32_t(capacity);
    index_ = index;
    index_slots_ = std::uint32_t(index_slots);
    rebuildIndex();
    return {};
  }

  // The key's entry; a new key is added at the end with `value`.
  [[nodiscard]] Result<Slot> getOrPut(Allocator& allocator, const K& key, const V& value) noexcept {
    if (const auto found = find(key)) return Slot{*found, true};
    TRY(reserve(allocator, size_ + 1));
    entries_[size_] = Entry{key, value, KeyTraits::hash(key)};
    insertIntoIndex(size_);
    return Slot{size_++, false};
  }

  // Removes the entry at `index`; the last entry takes its place.
  void swapRemove(std::size_t index) noexcept {
    entries_[index] = entries_[size_ - 1];
    --size_;
    // Maps are small and change rarely: rebuilding beats tracking moved slots.
    rebuildIndex();
  }

  // Frees the storage; the map is empty afterwards.
  void release(Allocator& allocator) noexcept {
    freeStorage(allocator);
    *this = {};
  }

  // Every stored hash is its key's, and the index finds every entry at its
  // own position and nothing else. For integrity checks.
  bool consistent() const noexcept {
    std::size_t used = 0;
    for (std::size_t slot = 0; slot < index_slots_; ++slot) used += index_[slot] != 0;
    if (used != size_) return false;
    for (std::size_t i = 0; i < size_; ++i) {
      if (entries_[i].hash != KeyTraits::hash(entries_[i].key) || find(entries_[i].key) != i) return false;
    }
    return true;
  }

 private:
  std::size_t mask() const noexcept { return index_slots_ - 1; }

  void insertIntoIndex(std::size_t position) noexcept {
    std::size_t slot = entries_[position].hash & mask();
    while (index_[slot] != 0) slot = (slot + 1) & mask();
    index_[slot] = std::uint32_t(position + 1);
  }

  void rebuildIndex() noexcept {
    std::memset(index_, 0, index_slots_ * sizeof(std::uint32_t));
    for (std::size_t i = 0; i < size_; ++i) insertIntoIndex(i);
  }

  void freeStorage(Allocator& allocator) noexcept {
    if (capacity_ == 0) return;
    allocator.free(entries_, capacity_ * sizeof(Entry), alignof(Entry));
    allocator.free(index_, index_slots_ * sizeof(std::uint32_t), alignof(std::uint32_t));
  }

  Entry* entries_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;
  std::uint32_t* index_ = nullptr;  // 0 for an empty slot, else an entry's position + 1
  std::uint32_t index_slots_ = 0;   // a power of two
};

}  // namespace nimbrel::input
