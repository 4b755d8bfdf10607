#pragma once

// A set of reference-counted values inside a page block: a Robin Hood hash
// table of 16-bit ids over an array of fixed-size items. Equal values share one
// id; every user of an id holds one reference, and ids stay stable while
// referenced. An item whose count falls to 0 is dead but stays in the table
// until its slot or id is reused (deletion is lazy).
//
// The items region holds all values first and then all items' metadata (slot,
// probe distance, the count and 24 bits of the hash), each item still taking
// its fixed size. Probing reads only the table and the metadata, which stay in
// cache where the values of a large set do not; a value is read only when the
// hash's top byte matches. A larger copy of the set places its items by the
// kept bits without hashing them again.
//
// The set keeps only offsets into the block; every operation takes the block.
// The Context supplies, for values of type Context::Value:
//   item_size, item_alignment         the bytes an item takes in the block
//   hash(base, value)                 hash of a value whose data is in `base`
//   equal(base, stored, value_base, value)
//                                     a stored value against one whose data
//                                     may be in another block
//   giveBack(base, value)             the set lets go of what a value owns in
//                                     the block: a deleted value, or an added
//                                     one that duplicates a stored value

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>

#include "base/Error.h"

namespace nimbrel::terminal {

template <class Context>
class RefCountedSet {
 public:
  using Value = typename Context::Value;
  using Id = std::uint16_t;

  // Bucket of an item that is in no table slot.
  // Wider than a slot index: a table of 65536 slots uses slot 0xFFFF too.
  static constexpr std::uint32_t no_bucket = 0xFFFFFFFF;
  // Slots, kept home slots and ids are 16-bit.
  static constexpr std::uint32_t max_table_cap = 1 << 16;
  // Probe distances 0 to 31 are counted; an item at 31 makes the set full.
  static constexpr std::size_t psl_limit = 32;

  // An item as a whole, for invariant checks.
  struct Item {
    Value value{};
    std::uint32_t bucket = no_bucket;  // the table slot holding the item
    std::uint16_t psl = 0;             // distance of that slot from the value's home slot
    std::uint16_t ref_count = 0;
  };

  struct Layout {
    std::uint32_t cap = 0;        // items; id 0 is never handed out
    std::uint32_t table_cap = 0;  // slots, a power of two
    std::uint32_t table_mask = 0;
    std::uint64_t table_start = 0;  // from the start of the set's region
    std::uint64_t items_start = 0;
    std::uint64_t total_size = 0;

    constexpr bool operator==(const Layout&) const = default;
  };

  // A table of `table_cap` slots (a power of two; 0 for no set) with room for
  // 13/16 as many items.
  static constexpr Layout layout(std::uint32_t table_cap) {
    if (table_cap == 0) return {};
    assert(table_cap <= max_table_cap);
    Layout result;
    result.table_cap = table_cap;
    result.table_mask = table_cap - 1;
    result.cap = std::uint32_t(std::uint64_t{table_cap} * 13 / 16);
    const std::uint64_t table_end = std::uint64_t{table_cap} * sizeof(Id);
    const std::uint64_t alignment = Context::item_alignment;
    result.items_start = (table_end + alignment - 1) / alignment * alignment;
    result.total_size = result.items_start + std::uint64_t{result.cap} * Context::item_size;
    return result;
  }

  // No set: every add fails with OutOfMemory.
  RefCountedSet() = default;

  // An empty set in the zeroed region at `offset` of the block.
  RefCountedSet(std::byte* base, std::uint32_t offset, const Layout& layout)
      : layout_(layout),
        table_offset_(std::uint32_t(offset + layout.table_start)),
        items_offset_(std::uint32_t(offset + layout.items_start)),
        metas_offset_(std::uint32_t(items_offset_ + std::uint64_t{layout.cap} * value_size)) {
    for (std::uint32_t id = 0; id < layout_.cap; ++id) meta(base, Id(id)) = Meta{};
  }

  // The id of a living item equal to `value`, whose data is in `value_base`.
  std::optional<Id> lookup(const std::byte* base, const Context& context, const Value& value,
                           const std::byte* value_base) const {
    const Probe probed = probe(base, context, value, value_base, HashBits::of(context.hash(value_base, value)));
    return probed.found != 0 ? std::optional(probed.found) : std::nullopt;
  }
  std::optional<Id> lookup(const std::byte* base, const Context& context, const Value& value) const {
    return lookup(base, context, value, base);
  }

  // The id of an item holding `value` (whose data is in this block), with one
  // more reference. The set now owns the value's data: a duplicate's is given back.
  // Errors: OutOfMemory, NeedsRehash; nothing changes then but the trimming of dead ids.
  [[nodiscard]] Result<Id> add(std::byte* base, const Context& context, const Value& value) {
    trim(base, context);
    const HashBits hash = HashBits::of(context.hash(base, value));
    prefetchProbePath(base, hash);
    const Probe probed = probe(base, context, value, base, hash);
    if (probed.found != 0) return share(base, context, value, probed.found);
    if (probeSequenceTooLong()) return fail(Error::OutOfMemory);
    if (next_id_ >= layout_.cap) {
      // Without a free id, a rebuild at the same size helps only if enough ids are dead.
      return fail(living_ < std::uint64_t{layout_.cap} * 9 / 10 ? Error::NeedsRehash : Error::OutOfMemory);
    }
    const Id id = insertNew(base, context, value, hash, next_id_, probed);
    if (id == next_id_) ++next_id_;
    return id;
  }

  // As add, but keeps `wanted` (not 0) as the id when it can: none when it was
  // kept, otherwise the id used.
  [[nodiscard]] Result<std::optional<Id>> addWithId(std::byte* base, const Context& context,
                                                    const Value& value, Id wanted) {
    assert(wanted != 0);
    if (wanted < next_id_) {
      if (meta(base, wanted).ref_count == 0) {
        if (probeSequenceTooLong()) return fail(Error::OutOfMemory);
        remove(base, context, wanted);
        const HashBits hash = HashBits::of(context.hash(base, value));
        const Probe probed = probe(base, context, value, base, hash);
        const Id id = probed.found != 0 ? share(base, context, value, probed.found)
                                        : insertNew(base, context, value, hash, wanted, probed);
        return id == wanted ? std::nullopt : std::optional<Id>(id);
      }
      if (context.equal(base, storedValue(base, wanted), base, value)) {
        share(base, context, value, wanted);
        return std::nullopt;
      }
    }
    return TRY(add(base, context, value));
  }

  void use(std::byte* base, Id id, std::uint16_t references = 1) { meta(base, id).ref_count += references; }

  // Filling an empty set with the values of another set under the same ids,
  // as a larger copy of a page does: countReference for every reference to
  // an id first, then insertCounted puts each counted id in the table once,
  // with the source's value and the counted references. The values must own
  // nothing in their block. OutOfMemory when a probe sequence gets too long.
  void countReference(std::byte* base, Id id) {
    assert(living_ == 0 && id != 0 && id < layout_.cap);
    ++meta(base, id).ref_count;
  }
  [[nodiscard]] Result<void> insertCounted(std::byte* base, const Context& context, const RefCountedSet& source,
                                           const std::byte* source_base) {
    assert(living_ == 0 && next_id_ == 1);
    for (std::uint32_t id = 1; id < std::min<std::uint32_t>(source.next_id_, layout_.cap); ++id) {
      // Counted items are in no slot yet, so insertion never takes them for dead ones.
      const std::uint16_t references = meta(base, Id(id)).ref_count;
      if (references == 0) continue;
      if (probeSequenceTooLong()) return fail(Error::OutOfMemory);
      const Meta& source_meta = source.meta(source_base, Id(id));
      const HashBits hash = {source_meta.home, source_meta.fingerprint};
      [[maybe_unused]] const Id placed =
          insert(base, context, source.get(source_base, Id(id)), hash, Id(id), Probe::home(layout_, hash));
      assert(placed == id);
      meta(base, Id(id)).ref_count = references;
      ++living_;
      next_id_ = Id(id + 1);
    }
    return {};
  }

  // Drops one reference; the item stays where it is, dead when none is left.
  void release(std::byte* base, Id id) {
    Meta& released = meta(base, id);
    assert(released.ref_count > 0);
    if (--released.ref_count == 0) --living_;
  }

  const Value& get(const std::byte* base, Id id) const { return storedValue(base, id); }
  std::uint16_t refCount(const std::byte* base, Id id) const { return meta(base, id).ref_count; }

  Item itemAt(const std::byte* base, Id id) const {
    const Meta& item_meta = meta(base, id);
    if (!item_meta.inTable()) return {storedValue(base, id), no_bucket, 0, item_meta.ref_count};
    return {storedValue(base, id), item_meta.bucket, item_meta.psl, item_meta.ref_count};
  }
  std::span<const Id> table(const std::byte* base) const {
    return {reinterpret_cast<const Id*>(base + table_offset_), layout_.table_cap};
  }

  const Layout& layout() const { return layout_; }
  std::uint64_t count() const { return living_; }  // living items
  std::uint16_t maxPsl() const { return max_psl_; }
  const std::array<std::uint16_t, psl_limit>& pslStats() const { return psl_stats_; }
  Id nextId() const { return next_id_; }

 private:
  // An item's metadata; its value takes the rest of the item's size.
  struct Meta {
    static constexpr std::uint8_t in_no_slot = 0xFF;  // as psl

    std::uint16_t bucket = 0;
    std::uint8_t psl = in_no_slot;
    std::uint8_t fingerprint = 0;
    std::uint16_t ref_count = 0;
    std::uint16_t home = 0;

    bool inTable() const { return psl != in_no_slot; }
  };
  static constexpr std::size_t value_size = Context::item_size - sizeof(Meta);
  static_assert(std::is_trivially_copyable_v<Value> && sizeof(Value) <= value_size &&
                value_size % alignof(Value) == 0 && value_size % alignof(Meta) == 0 &&
                Context::item_alignment % alignof(Value) == 0 && Context::item_alignment % alignof(Meta) == 0);
  static_assert(psl_limit < Meta::in_no_slot);

  Value& storedValue(std::byte* base, Id id) const {
    return *reinterpret_cast<Value*>(base + items_offset_ + std::size_t{id} * value_size);
  }
  const Value& storedValue(const std::byte* base, Id id) const {
    return *reinterpret_cast<const Value*>(base + items_offset_ + std::size_t{id} * value_size);
  }
  Meta& meta(std::byte* base, Id id) const {
    return *reinterpret_cast<Meta*>(base + metas_offset_ + std::size_t{id} * sizeof(Meta));
  }
  const Meta& meta(const std::byte* base, Id id) const {
    return *reinterpret_cast<const Meta*>(base + metas_offset_ + std::size_t{id} * sizeof(Meta));
  }
  // What the set keeps of a value's hash: its home slot in the largest table
  // and its top byte.
  struct HashBits {
    std::uint16_t home;
    std::uint8_t fingerprint;

    static HashBits of(std::uint64_t hash) { return {std::uint16_t(hash), std::uint8_t(hash >> 56)}; }
  };
  Id* slots(std::byte* base) const { return reinterpret_cast<Id*>(base + table_offset_); }

  // Metadata hang off the table in no order. Asking for those of the probe
  // path up to its first empty slot (where a lookup or an insertion stops) at
  // once lets their cache misses overlap. Only a hint: it changes nothing.
  void prefetchProbePath(const std::byte* base, HashBits hash) const {
    constexpr std::uint32_t longest_hint = 2 * psl_limit;
    const std::span<const Id> slot_ids = table(base);
    const std::uint32_t steps = std::min(layout_.table_cap, longest_hint);
    for (std::uint32_t step = 0, slot = hash.home & layout_.table_mask; step < steps;
         ++step, slot = (slot + 1) & layout_.table_mask) {
      const Id id = slot_ids[slot];
      if (id == 0) return;
      __builtin_prefetch(&meta(base, id));
    }
  }

  bool probeSequenceTooLong() const { return psl_stats_[psl_limit - 1] != 0; }

  // Where the probe path of a value led: to its living item, or to the slot
  // where inserting it begins, with the new item's distance there.
  struct Probe {
    Id found = 0;
    std::uint32_t slot = 0;
    std::uint8_t psl = 0;

    static Probe home(const Layout& layout, HashBits hash) { return {0, hash.home & layout.table_mask, 0}; }
  };

  // One walk serves both lookup and insertion. Robin Hood order ends it at an
  // item closer to its home than the walk (the value cannot be past it) or at
  // an empty slot; insertion begins there, or earlier at the first dead item
  // at the walk's own distance, which a new item takes over.
  Probe probe(const std::byte* base, const Context& context, const Value& value, const std::byte* value_base,
              HashBits hash) const {
    if (layout_.table_cap == 0) return {};
    const std::span<const Id> slot_ids = table(base);
    std::optional<Probe> first_dead;
    for (std::uint32_t i = 0, slot = hash.home & layout_.table_mask;; ++i, slot = (slot + 1) & layout_.table_mask) {
      const Id id = slot_ids[slot];
      if (id == 0) return first_dead.value_or(Probe{0, slot, std::uint8_t(i)});
      const Meta& candidate = meta(base, id);
      if (candidate.psl < i) return first_dead.value_or(Probe{0, slot, std::uint8_t(i)});
      if (candidate.psl != i) continue;
      if (candidate.ref_count == 0) {
        if (!first_dead) first_dead = Probe{0, slot, std::uint8_t(i)};
      } else if (candidate.fingerprint == hash.fingerprint &&
                 context.equal(base, storedValue(base, id), value_base, value)) {
        return {id};
      }
    }
  }

  // One more reference to the existing `id`, which already holds what `value` owns.
  Id share(std::byte* base, const Context& context, const Value& value, Id id) {
    ++meta(base, id).ref_count;
    context.giveBack(base, value);
    return id;
  }

  Id insertNew(std::byte* base, const Context& context, const Value& value, HashBits hash, Id id,
               const Probe& from) {
    const Id placed = insert(base, context, value, hash, id, from);
    meta(base, placed).ref_count = 1;
    ++living_;
    return placed;
  }

  // Drops dead items from the top of the id range so their ids are handed out again.
  void trim(std::byte* base, const Context& context) {
    while (next_id_ > 1 && meta(base, Id(next_id_ - 1)).ref_count == 0) {
      --next_id_;
      remove(base, context, next_id_);
    }
  }

  void countPsl(std::uint8_t psl) {
    assert(psl < psl_limit);
    ++psl_stats_[psl];
    max_psl_ = std::max<std::uint16_t>(max_psl_, psl);
  }

  // An item in no slot, holding nothing.
  void reset(std::byte* base, Id id) {
    storedValue(base, id) = Value{};
    meta(base, id) = Meta{};
  }

  // Robin Hood insertion of a new item (reference count 0), walking on from
  // where a probe ended (every slot before it is passed over). A dead item met
  // where the carried item may go gives up its slot and, when smaller, its id.
  // Returns the final id.
  //
  // A displaced item keeps its value and count where they are; only its place
  // in the table moves, so only its distance and count are carried.
  Id insert(std::byte* base, const Context& context, const Value& value, HashBits hash, Id id, const Probe& from) {
    Id* slot_ids = slots(base);
    Id carried_id = 0;  // 0 while the new item is carried: it gets its id last
    std::uint8_t carried_psl = from.psl;
    std::uint16_t carried_refs = 0;
    std::uint32_t new_bucket = 0;
    std::uint8_t new_psl = 0;
    // The new item's slot is written last, once its id is final.
    const auto place = [&](std::uint32_t slot) {
      countPsl(carried_psl);
      if (carried_id == 0) {
        new_bucket = slot;
        new_psl = carried_psl;
      } else {
        Meta& moved = meta(base, carried_id);
        moved.bucket = std::uint16_t(slot);
        moved.psl = carried_psl;
        slot_ids[slot] = carried_id;
      }
    };
    for (std::uint32_t step = 0, slot = from.slot; step < layout_.table_cap;
         ++step, slot = (slot + 1) & layout_.table_mask, ++carried_psl) {
      const Id resident_id = slot_ids[slot];
      if (resident_id == 0) {
        place(slot);
        break;
      }
      const Meta& resident = meta(base, resident_id);
      // A dead item further from its home than the carried one still marks
      // the probe path of the items after it; it is passed like a living one.
      if (resident.ref_count == 0 && resident.psl <= carried_psl) {
        --psl_stats_[resident.psl];
        context.giveBack(base, storedValue(base, resident_id));
        reset(base, resident_id);
        id = std::min(id, resident_id);
        place(slot);
        break;
      }
      if (resident.psl < carried_psl || (resident.psl == carried_psl && resident.ref_count < carried_refs)) {
        const std::uint8_t displaced_psl = resident.psl;
        const std::uint16_t displaced_refs = resident.ref_count;
        --psl_stats_[displaced_psl];
        place(slot);
        carried_id = resident_id;
        carried_psl = displaced_psl;
        carried_refs = displaced_refs;
      }
    }
    // The table has more slots than items, so a free or dead slot always comes up.
    storedValue(base, id) = value;
    Meta& placed = meta(base, id);
    placed.bucket = std::uint16_t(new_bucket);
    placed.psl = new_psl;
    placed.home = hash.home;
    placed.fingerprint = hash.fingerprint;
    placed.ref_count = 0;
    slot_ids[new_bucket] = id;
    return id;
  }

  // Takes a dead item out of the table (backward-shift deletion) and gives
  // back what its value owns.
  void remove(std::byte* base, const Context& context, Id id) {
    const Meta& removed = meta(base, id);
    if (!removed.inTable()) return;
    context.giveBack(base, storedValue(base, id));
    Id* slot_ids = slots(base);
    --psl_stats_[removed.psl];
    std::uint32_t hole = removed.bucket;
    reset(base, id);
    for (;;) {
      const std::uint32_t next = (hole + 1) & layout_.table_mask;
      const Id next_id = slot_ids[next];
      if (next_id == 0) break;
      Meta& moved = meta(base, next_id);
      if (moved.psl == 0) break;
      --psl_stats_[moved.psl];
      --moved.psl;
      ++psl_stats_[moved.psl];
      moved.bucket = std::uint16_t(hole);
      slot_ids[hole] = next_id;
      hole = next;
    }
    slot_ids[hole] = 0;
    while (max_psl_ > 0 && psl_stats_[max_psl_] == 0) --max_psl_;
  }

  Layout layout_;
  std::uint32_t table_offset_ = 0;  // in the block
  std::uint32_t items_offset_ = 0;  // the values; the metadata follow them
  std::uint32_t metas_offset_ = 0;
  std::uint64_t living_ = 0;
  std::uint16_t max_psl_ = 0;
  std::array<std::uint16_t, psl_limit> psl_stats_{};
  Id next_id_ = 1;  // ids at or above it were never handed out or were trimmed
};

}  // namespace nimbrel::terminal
