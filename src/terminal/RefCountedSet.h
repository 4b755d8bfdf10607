#pragma once

// A set of reference-counted values inside a page block: a Robin Hood hash
// table of 16-bit ids over an array of fixed-size items. Equal values share one
// id; every user of an id holds one reference, and ids stay stable while
// referenced. An item whose count falls to 0 is dead but stays in the table
// until its slot or id is reused (deletion is lazy).
//
// A table slot holds, beside the id, the item's probe distance and the top
// byte of its hash, so a probe walks only the table, which is contiguous: an
// item's value is read only when that byte matches, and its count only for an
// item as far from home as the walk. The values come next, then each item's
// count and slot in a small array of their own. The set takes the room in the
// block that 2-byte slots and items of Context::item_size bytes would take,
// and uses no more of it, so a page's size does not depend on how the set is
// arranged inside it; a larger set spends what its items leave over on twice
// the slots, which keeps its probes short when it is nearly full.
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
  // Slots, home slots and ids are 16-bit.
  static constexpr std::uint32_t max_table_cap = 1 << 16;
  static constexpr std::uint32_t min_doubled_table_cap = 1 << 10;
  // Probe distances 0 to 31 are counted; an item at 31 makes the set full.
  static constexpr std::size_t psl_limit = 32;

  // A table slot: id 0 when empty.
  struct Slot {
    Id id = 0;
    std::uint8_t psl = 0;          // distance of the slot from the item's home slot
    std::uint8_t fingerprint = 0;  // the top byte of the item's hash
  };

  // An item as a whole, for invariant checks.
  struct Item {
    Value value{};
    std::uint32_t bucket = no_bucket;  // the table slot holding the item
    std::uint16_t psl = 0;             // distance of that slot from the value's home slot
    std::uint16_t ref_count = 0;
  };

  struct Layout {
    std::uint32_t cap = 0;        // items; id 0 is never handed out
    std::uint32_t table_cap = 0;  // the size asked for, a power of two
    std::uint32_t slot_count = 0;  // the table's slots: table_cap or twice as many
    std::uint32_t table_mask = 0;
    // From the start of the set's region: the slots, the values, the counts
    // and slots of the items, and the room the set takes in the block.
    std::uint64_t table_start = 0;
    std::uint64_t values_start = 0;
    std::uint64_t metas_start = 0;
    std::uint64_t end_of_metas = 0;
    std::uint64_t total_size = 0;

    constexpr bool operator==(const Layout&) const = default;
  };

  // A set of size `table_cap` (a power of two; 0 for no set): room for 13/16
  // as many items. From min_doubled_table_cap up, the table has twice as many
  // slots where that fits the room (values smaller than their items leave
  // some over): probes of a set near full stay short. Smaller sets measure
  // no gain from it; no table has more than max_table_cap slots.
  static constexpr Layout layout(std::uint32_t table_cap) {
    if (table_cap == 0) return {};
    assert(table_cap <= max_table_cap);
    const Layout plain = arrange(table_cap, table_cap);
    if (table_cap < min_doubled_table_cap || table_cap == max_table_cap) return plain;
    const Layout doubled = arrange(table_cap, 2 * table_cap);
    return doubled.end_of_metas <= doubled.total_size ? doubled : plain;
  }

  // No set: every add fails with OutOfMemory.
  RefCountedSet() = default;

  // An empty set in the zeroed region at `offset` of the block: all-zero
  // slots, values and metadata are an empty set.
  RefCountedSet(std::byte*, std::uint32_t offset, const Layout& layout)
      : layout_(layout),
        table_offset_(std::uint32_t(offset + layout.table_start)),
        values_offset_(std::uint32_t(offset + layout.values_start)),
        metas_offset_(std::uint32_t(offset + layout.metas_start)) {}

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

  void use(std::byte* base, Id id, std::uint16_t references = 1) {
    std::uint16_t& count = meta(base, id).ref_count;
    if (count == 0 && inTable(base, id)) [[unlikely]] --dead_in_table_;
    count += references;
  }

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
      const Value& value = source.get(source_base, Id(id));
      const HashBits hash = HashBits::of(context.hash(source_base, value));
      [[maybe_unused]] const Id placed = insert(base, context, value, hash, Id(id), Probe::home(layout_, hash));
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
    if (--released.ref_count == 0) {
      --living_;
      ++dead_in_table_;
    }
  }

  const Value& get(const std::byte* base, Id id) const { return storedValue(base, id); }
  std::uint16_t refCount(const std::byte* base, Id id) const { return meta(base, id).ref_count; }

  Item itemAt(const std::byte* base, Id id) const {
    const Meta& item_meta = meta(base, id);
    if (!inTable(base, id)) return {storedValue(base, id), no_bucket, 0, item_meta.ref_count};
    return {storedValue(base, id), item_meta.bucket, slots(base)[item_meta.bucket].psl, item_meta.ref_count};
  }
  std::span<const Slot> table(const std::byte* base) const { return {slots(base), layout_.slot_count}; }

  const Layout& layout() const { return layout_; }
  std::uint64_t count() const { return living_; }  // living items
  std::uint16_t maxPsl() const { return max_psl_; }
  const std::array<std::uint16_t, psl_limit>& pslStats() const { return psl_stats_; }
  Id nextId() const { return next_id_; }

 private:
  // An item's count and the slot it is in; an item in no slot has its count
  // at 0 and a slot that does not hold it.
  struct Meta {
    std::uint16_t ref_count = 0;
    std::uint16_t bucket = 0;
  };
  static_assert(std::is_trivially_copyable_v<Value> && Context::item_alignment % alignof(Value) == 0 &&
                Context::item_alignment % alignof(Meta) == 0);

  // The slots, values and metadata of a set of size `table_cap` with
  // `slot_count` slots, in the room of 2-byte slots and items of item_size
  // bytes for that size.
  static constexpr Layout arrange(std::uint32_t table_cap, std::uint32_t slot_count) {
    const auto alignUp = [](std::uint64_t n, std::uint64_t alignment) {
      return (n + alignment - 1) / alignment * alignment;
    };
    Layout result;
    result.table_cap = table_cap;
    result.slot_count = slot_count;
    result.table_mask = slot_count - 1;
    result.cap = std::uint32_t(std::uint64_t{table_cap} * 13 / 16);
    result.values_start = alignUp(std::uint64_t{slot_count} * sizeof(Slot), alignof(Value));
    result.metas_start = alignUp(result.values_start + std::uint64_t{result.cap} * sizeof(Value), alignof(Meta));
    result.end_of_metas = result.metas_start + std::uint64_t{result.cap} * sizeof(Meta);
    result.total_size = alignUp(std::uint64_t{table_cap} * sizeof(Id), Context::item_alignment) +
                        std::uint64_t{result.cap} * Context::item_size;
    return result;
  }

  // Whether the arrangement fits the room, for every table size.
  static constexpr bool fitsItsRoom() {
    for (std::uint32_t table_cap = 1; table_cap <= max_table_cap; table_cap *= 2) {
      if (layout(table_cap).end_of_metas > layout(table_cap).total_size) return false;
    }
    return true;
  }
  static_assert(fitsItsRoom());

  Value& storedValue(std::byte* base, Id id) const {
    return reinterpret_cast<Value*>(base + values_offset_)[id];
  }
  const Value& storedValue(const std::byte* base, Id id) const {
    return reinterpret_cast<const Value*>(base + values_offset_)[id];
  }
  Meta& meta(std::byte* base, Id id) const { return reinterpret_cast<Meta*>(base + metas_offset_)[id]; }
  const Meta& meta(const std::byte* base, Id id) const {
    return reinterpret_cast<const Meta*>(base + metas_offset_)[id];
  }
  Slot* slots(std::byte* base) const { return reinterpret_cast<Slot*>(base + table_offset_); }
  const Slot* slots(const std::byte* base) const { return reinterpret_cast<const Slot*>(base + table_offset_); }

  bool inTable(const std::byte* base, Id id) const {
    return id != 0 && layout_.slot_count != 0 && slots(base)[meta(base, id).bucket].id == id;
  }

  // What the set uses of a value's hash: its home slot in the largest table
  // and its top byte.
  struct HashBits {
    std::uint16_t home;
    std::uint8_t fingerprint;

    static HashBits of(std::uint64_t hash) { return {std::uint16_t(hash), std::uint8_t(hash >> 56)}; }
  };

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
    if (layout_.slot_count == 0) return {};
    const Slot* slot_ids = slots(base);
    std::optional<Probe> first_dead;
    for (std::uint32_t i = 0, slot = hash.home & layout_.table_mask;; ++i, slot = (slot + 1) & layout_.table_mask) {
      const Slot candidate = slot_ids[slot];
      if (candidate.id == 0 || candidate.psl < i) return first_dead.value_or(Probe{0, slot, std::uint8_t(i)});
      if (candidate.psl != i) continue;
      // Without dead items, a count is only read for a value found.
      if (dead_in_table_ == 0) {
        if (candidate.fingerprint == hash.fingerprint &&
            context.equal(base, storedValue(base, candidate.id), value_base, value)) {
          return {candidate.id};
        }
      } else if (meta(base, candidate.id).ref_count == 0) {
        if (!first_dead) first_dead = Probe{0, slot, std::uint8_t(i)};
      } else if (candidate.fingerprint == hash.fingerprint &&
                 context.equal(base, storedValue(base, candidate.id), value_base, value)) {
        return {candidate.id};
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
  // in the table moves, so only its slot and count are carried.
  Id insert(std::byte* base, const Context& context, const Value& value, HashBits hash, Id id, const Probe& from) {
    Slot* slot_ids = slots(base);
    // Id 0 while the new item is carried: it gets its id last.
    Slot carried{0, from.psl, hash.fingerprint};
    std::uint16_t carried_refs = 0;
    std::uint32_t new_bucket = 0;
    std::uint8_t new_psl = 0;
    // The new item's slot is written last, once its id is final.
    const auto place = [&](std::uint32_t slot) {
      countPsl(carried.psl);
      if (carried.id == 0) {
        new_bucket = slot;
        new_psl = carried.psl;
      } else {
        meta(base, carried.id).bucket = std::uint16_t(slot);
        slot_ids[slot] = carried;
      }
    };
    for (std::uint32_t step = 0, slot = from.slot; step < layout_.slot_count;
         ++step, slot = (slot + 1) & layout_.table_mask, ++carried.psl) {
      const Slot resident = slot_ids[slot];
      if (resident.id == 0) {
        place(slot);
        break;
      }
      if (resident.psl > carried.psl) continue;
      const bool closer = resident.psl < carried.psl;
      // Without dead items, a resident as far from home as the new item
      // stays where it is.
      if (!closer && carried_refs == 0 && dead_in_table_ == 0) continue;
      const std::uint16_t resident_refs = meta(base, resident.id).ref_count;
      // A dead item further from its home than the carried one still marks
      // the probe path of the items after it; it is passed like a living one.
      if (resident_refs == 0) {
        --dead_in_table_;
        --psl_stats_[resident.psl];
        context.giveBack(base, storedValue(base, resident.id));
        reset(base, resident.id);
        id = std::min(id, resident.id);
        place(slot);
        break;
      }
      if (closer || resident_refs < carried_refs) {
        --psl_stats_[resident.psl];
        place(slot);
        carried = resident;
        carried_refs = resident_refs;
      }
    }
    // The table has more slots than items, so a free or dead slot always comes up.
    storedValue(base, id) = value;
    meta(base, id) = {0, std::uint16_t(new_bucket)};
    slot_ids[new_bucket] = {id, new_psl, hash.fingerprint};
    return id;
  }

  // Takes a dead item out of the table (backward-shift deletion) and gives
  // back what its value owns.
  void remove(std::byte* base, const Context& context, Id id) {
    if (!inTable(base, id)) return;
    --dead_in_table_;
    context.giveBack(base, storedValue(base, id));
    Slot* slot_ids = slots(base);
    std::uint32_t hole = meta(base, id).bucket;
    --psl_stats_[slot_ids[hole].psl];
    reset(base, id);
    for (;;) {
      const std::uint32_t next = (hole + 1) & layout_.table_mask;
      Slot moved = slot_ids[next];
      if (moved.id == 0 || moved.psl == 0) break;
      --psl_stats_[moved.psl];
      --moved.psl;
      ++psl_stats_[moved.psl];
      meta(base, moved.id).bucket = std::uint16_t(hole);
      slot_ids[hole] = moved;
      hole = next;
    }
    slot_ids[hole] = Slot{};
    while (max_psl_ > 0 && psl_stats_[max_psl_] == 0) --max_psl_;
  }

  Layout layout_;
  std::uint32_t table_offset_ = 0;   // in the block
  std::uint32_t values_offset_ = 0;  // the values, indexed by id
  std::uint32_t metas_offset_ = 0;   // the items' counts and slots
  std::uint64_t living_ = 0;
  std::uint32_t dead_in_table_ = 0;  // items in a slot with no reference left
  std::uint16_t max_psl_ = 0;
  std::array<std::uint16_t, psl_limit> psl_stats_{};
  Id next_id_ = 1;  // ids at or above it were never handed out or were trimmed
};

}  // namespace nimbrel::terminal
