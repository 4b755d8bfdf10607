#pragma once

// An insertion-ordered hash map over an Allocator. Entries sit in a
// GrowableArray in the order they were added, each with the low 32 bits of its
// key's hash; removing one moves the last entry into its place. An
// open-addressing index over the array finds a key without a scan: probing
// compares stored hashes before it calls the key equality.
//
// Its owner releases it once with the allocator that filled it; like
// GrowableArray it moves but never copies, so no two maps hold one block.
// KeyTraits gives `static std::uint32_t hash(const K&)` and `static bool
// eql(const K&, const K&)`, which must agree.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <utility>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"

namespace nimbrel::input {

template <class K, class V, class KeyTraits>
class OrderedHashMap {
 public:
  struct Entry {
    K key;
    V value;
    std::uint32_t hash;
  };

  struct Slot {
    std::size_t index;
    bool found;
  };

  OrderedHashMap() = default;
  OrderedHashMap(const OrderedHashMap&) = delete;
  OrderedHashMap& operator=(const OrderedHashMap&) = delete;
  // The map moved from is left empty.
  OrderedHashMap(OrderedHashMap&& other) noexcept
      : entries_(std::move(other.entries_)),
        index_(std::exchange(other.index_, nullptr)),
        index_slots_(std::exchange(other.index_slots_, 0)) {}
  // The map moved onto must hold no storage: release it first.
  OrderedHashMap& operator=(OrderedHashMap&& other) noexcept {
    entries_ = std::move(other.entries_);
    index_ = std::exchange(other.index_, nullptr);
    index_slots_ = std::exchange(other.index_slots_, 0);
    return *this;
  }

  std::span<Entry> entries() noexcept { return entries_.items(); }
  std::span<const Entry> entries() const noexcept { return entries_.items(); }
  std::size_t size() const noexcept { return entries_.size(); }
  bool empty() const noexcept { return entries_.empty(); }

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
  // OutOfMemory the map is as it was: the entries may have moved to a larger
  // block, but they keep their positions, which is all the index holds.
  [[nodiscard]] Result<void> reserve(Allocator& allocator, std::size_t count) noexcept {
    if (count <= capacity()) return {};
    TRY(entries_.reserve(allocator, count));
    // At most half the index is used, so that every probe meets an empty slot soon.
    const std::size_t index_slots = std::bit_ceil(2 * entries_.capacity());
    auto* const index = static_cast<std::uint32_t*>(
        allocator.allocate(index_slots * sizeof(std::uint32_t), alignof(std::uint32_t)));
    if (index == nullptr) return fail(Error::OutOfMemory);
    freeIndex(allocator);
    index_ = index;
    index_slots_ = std::uint32_t(index_slots);
    rebuildIndex();
    return {};
  }

  // The key's entry; a new key is added at the end with `value`.
  [[nodiscard]] Result<Slot> getOrPut(Allocator& allocator, const K& key, const V& value) noexcept {
    if (const auto found = find(key)) return Slot{*found, true};
    TRY(reserve(allocator, size() + 1));
    TRY(entries_.append(allocator, Entry{key, value, KeyTraits::hash(key)}));
    insertIntoIndex(size() - 1);
    return Slot{size() - 1, false};
  }

  // Removes the entry at `index`; the last entry takes its place.
  void swapRemove(std::size_t index) noexcept {
    entries_[index] = entries_[size() - 1];
    entries_.truncate(size() - 1);
    // Maps are small and change rarely: rebuilding beats tracking moved slots.
    rebuildIndex();
  }

  // Frees the storage; the map is empty afterwards.
  void release(Allocator& allocator) noexcept {
    entries_.release(allocator);
    freeIndex(allocator);
    *this = {};
  }

  // Every stored hash is its key's, and the index finds every entry at its
  // own position and nothing else. For integrity checks.
  bool consistent() const noexcept {
    std::size_t used = 0;
    for (std::size_t slot = 0; slot < index_slots_; ++slot) used += index_[slot] != 0;
    if (used != size()) return false;
    for (std::size_t i = 0; i < size(); ++i) {
      if (entries_[i].hash != KeyTraits::hash(entries_[i].key) || find(entries_[i].key) != i) return false;
    }
    return true;
  }

 private:
  // The entries a failed reserve left room for are not counted until the
  // index has grown for them too.
  std::size_t capacity() const noexcept { return std::min<std::size_t>(entries_.capacity(), index_slots_ / 2); }

  std::size_t mask() const noexcept { return index_slots_ - 1; }

  void insertIntoIndex(std::size_t position) noexcept {
    std::size_t slot = entries_[position].hash & mask();
    while (index_[slot] != 0) slot = (slot + 1) & mask();
    index_[slot] = std::uint32_t(position + 1);
  }

  void rebuildIndex() noexcept {
    std::memset(index_, 0, index_slots_ * sizeof(std::uint32_t));
    for (std::size_t i = 0; i < size(); ++i) insertIntoIndex(i);
  }

  void freeIndex(Allocator& allocator) noexcept {
    if (index_slots_ != 0) allocator.free(index_, index_slots_ * sizeof(std::uint32_t), alignof(std::uint32_t));
  }

  GrowableArray<Entry> entries_;
  std::uint32_t* index_ = nullptr;  // 0 for an empty slot, else an entry's position + 1
  std::uint32_t index_slots_ = 0;   // a power of two
};

}  // namespace nimbrel::input
