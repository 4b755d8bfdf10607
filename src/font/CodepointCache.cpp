#include "font/CodepointCache.h"

#include <array>
#include <bit>
#include <cstring>
#include <new>

#include "base/Wyhash.h"

namespace nimbrel::font {

namespace {
constexpr std::size_t min_capacity = 8;
constexpr std::size_t max_load_percent = 80;
}  // namespace

std::uint64_t CodepointCache::hashOf(const Key& key) noexcept {
  const auto cp = std::uint32_t(key.codepoint);
  const std::array<std::uint8_t, 6> bytes = {
      std::uint8_t(cp), std::uint8_t(cp >> 8), std::uint8_t(cp >> 16), std::uint8_t(cp >> 24),
      std::uint8_t(key.style), key.presentation ? std::uint8_t(2 | std::uint8_t(*key.presentation)) : std::uint8_t(0)};
  return Wyhash::hash(bytes, 0);
}

std::size_t CodepointCache::capacityFor(std::size_t entries) noexcept {
  return std::max(min_capacity, std::bit_ceil(entries * 100 / max_load_percent + 1));
}

Result<void> CodepointCache::init(Allocator& allocator, std::size_t entries) noexcept {
  return rehash(allocator, capacityFor(entries));
}

void CodepointCache::deinit(Allocator& allocator) noexcept {
  if (!block_.empty()) allocator.freeArray(block_);
  *this = {};
}

Result<void> CodepointCache::grow(Allocator& allocator) noexcept {
  const std::size_t counted = capacity_ == 0 ? 1 : capacity_;
  const std::size_t wanted = ((counted * max_load_percent / 100) * 100 + 100) / max_load_percent;
  return rehash(allocator, std::max(min_capacity, std::bit_ceil(wanted + 1)));
}

Result<void> CodepointCache::rehash(Allocator& allocator, std::size_t capacity) noexcept {
  const std::size_t keys_at = (capacity + alignof(Key) - 1) / alignof(Key) * alignof(Key);
  const std::size_t values_at = keys_at + capacity * sizeof(Key);
  auto block = TRY(allocator.allocArray<std::byte>(values_at + capacity * sizeof(Value)));
  CodepointCache grown;
  grown.block_ = block;
  grown.metadata_ = reinterpret_cast<std::uint8_t*>(block.data());
  grown.keys_ = new (block.data() + keys_at) Key[capacity];
  grown.values_ = new (block.data() + values_at) Value[capacity];
  std::memset(grown.metadata_, free_slot, capacity);
  grown.capacity_ = capacity;
  grown.available_ = capacity * max_load_percent / 100;
  for (std::size_t i = 0; i < capacity_; ++i) {
    if (metadata_[i] & 0x80) grown.insert(keys_[i], values_[i]);
  }
  deinit(allocator);
  *this = grown;
  return {};
}

std::optional<std::size_t> CodepointCache::slotOf(const Key& key) const noexcept {
  if (capacity_ == 0) return std::nullopt;
  const std::uint64_t hash = hashOf(key);
  const auto tag = std::uint8_t(0x80 | hash >> 57);
  const std::size_t mask = capacity_ - 1;
  for (std::size_t i = hash & mask, probes = 0; probes < capacity_; i = (i + 1) & mask, ++probes) {
    if (metadata_[i] == free_slot) return std::nullopt;
    if (metadata_[i] == tag && keys_[i] == key) return i;
  }
  return std::nullopt;
}

const CodepointCache::Value* CodepointCache::find(const Key& key) const noexcept {
  const auto slot = slotOf(key);
  return slot ? &values_[*slot] : nullptr;
}

std::size_t CodepointCache::insert(const Key& key, Value value) noexcept {
  const std::uint64_t hash = hashOf(key);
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

void CodepointCache::remove(std::size_t slot) noexcept {
  metadata_[slot] = deleted_slot;
  --used_;
  ++available_;
}

}  // namespace nimbrel::font
