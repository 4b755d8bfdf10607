/*
 * An open-addressing hash table with linear probing, keyed by the descriptor's hash alone. get and
 * put both go through find, which stops at the matching slot or the first unused one, so lookup
 * and insertion agree on the place. Entries are not removed singly, so no probe chain is broken.
 */
#include "font/DescriptorCache.h"

#include <memory>

#include "base/Wyhash.h"

namespace nimbrel::font {

namespace {

// Has to be a power of two, since find masks the hash; doubling keeps it one.
constexpr std::size_t first_capacity = 8;

std::uint64_t hashOf(const discovery::Descriptor& descriptor) {
  Wyhash hasher(0);
  descriptor.hash(hasher);
  return hasher.final();
}

}  // namespace

DescriptorCache::~DescriptorCache() {
  if (!slots_.empty()) allocator_->freeArray(slots_);
}

DescriptorCache::Slot* DescriptorCache::find(std::uint64_t hash) const noexcept {
  if (slots_.empty()) return nullptr;
  const std::size_t mask = slots_.size() - 1;
  // Never full, so the walk ends at an unused slot.
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    if (!slots_[i].used || slots_[i].hash == hash) return &slots_[i];
  }
}

const std::optional<CollectionIndex>* DescriptorCache::get(const discovery::Descriptor& descriptor) const noexcept {
  const Slot* slot = find(hashOf(descriptor));
  return slot != nullptr && slot->used ? &slot->index : nullptr;
}

Result<void> DescriptorCache::grow() noexcept {
  const std::size_t capacity = slots_.empty() ? first_capacity : slots_.size() * 2;
  const std::span<Slot> old = slots_;
  // A failed allocation returns before slots_ changes, so the old table stays whole.
  slots_ = TRY(allocator_->allocArray<Slot>(capacity));
  std::uninitialized_fill(slots_.begin(), slots_.end(), Slot{});
  for (const Slot& slot : old) {
    // find already walks the new table here.
    if (slot.used) *find(slot.hash) = slot;
  }
  if (!old.empty()) allocator_->freeArray(old);
  return {};
}

Result<void> DescriptorCache::put(const discovery::Descriptor& descriptor, std::optional<CollectionIndex> index) noexcept {
  const std::uint64_t hash = hashOf(descriptor);
  // With 8 slots the sixth answer fits, 30 against 32, and the seventh asks for growth, 35 against
  // 32.
  if ((count_ + 1) * 5 > slots_.size() * 4) {
    const Result<void> grown = grow();
    // Without room to grow, an answer already kept can still be replaced.
    Slot* const slot = find(hash);
    if (!grown && (slot == nullptr || !slot->used)) return grown;
  }
  Slot& slot = *find(hash);
  if (!slot.used) ++count_;
  slot = Slot{.used = true, .hash = hash, .index = index};
  return {};
}

}  // namespace nimbrel::font
