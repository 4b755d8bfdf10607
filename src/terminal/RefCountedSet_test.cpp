#include "terminal/RefCountedSet.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "terminal/HyperlinkEntry.h"
#include "terminal/Style.h"

namespace nimbrel::terminal {
namespace {

// A value that owns something: values with the same key are equal, and each
// add hands the set a fresh token that must come back exactly once.
struct Token {
  std::uint32_t key = 0;
  std::uint32_t token = 0;
};

constexpr std::uint64_t golden = 0x9E3779B97F4A7C15;

// Hashes keys onto `homes` values only, to make probe sequences collide. With
// a spread of 1 the home slot of a key below the table size is the key.
// Items of 32 bytes leave room for tables of twice the slots.
struct TokenContext {
  using Value = Token;
  static constexpr std::size_t item_size = 32;
  static constexpr std::size_t item_alignment = 4;

  std::uint64_t homes;
  std::uint64_t spread;
  std::vector<std::uint32_t>* given_back;

  std::uint64_t hash(const std::byte*, const Token& value) const { return (value.key % homes) * spread; }
  bool equal(const std::byte*, const Token& stored, const std::byte*, const Token& value) const {
    return stored.key == value.key;
  }
  void giveBack(std::byte*, const Token& value) const { given_back->push_back(value.token); }
};

// A set alone in a zeroed block of its own.
template <class Context>
struct SetInBlock {
  using Set = RefCountedSet<Context>;
  using Id = typename Set::Id;

  explicit SetInBlock(std::uint32_t table_cap)
      : block(Set::layout(table_cap).total_size / 8 + 1), set(base(), 0, Set::layout(table_cap)) {}

  std::byte* base() { return reinterpret_cast<std::byte*>(block.data()); }

  // The table and items agree: every slot's item knows its slot and its
  // distance from home, the statistics count those distances, living items
  // are all in the table.
  void expectConsistent(const Context& context) {
    const auto& layout = set.layout();
    std::array<std::uint16_t, Set::psl_limit> stats{};
    std::uint16_t max_psl = 0;
    std::set<Id> in_table;
    const auto table = set.table(base());
    for (std::uint32_t slot = 0; slot < table.size(); ++slot) {
      const Id id = table[slot].id;
      if (id == 0) continue;
      ASSERT_TRUE(in_table.insert(id).second) << "id " << id << " in two slots";
      const auto& item = set.itemAt(base(), id);
      ASSERT_EQ(item.bucket, slot);
      ASSERT_EQ(item.psl, (slot - context.hash(base(), item.value)) & layout.table_mask);
      ++stats[item.psl];
      max_psl = std::max(max_psl, item.psl);
    }
    EXPECT_EQ(stats, set.pslStats());
    // An upper bound: taking over a dead item's slot does not lower it.
    EXPECT_LE(max_psl, set.maxPsl());
    std::uint64_t living = 0;
    for (std::uint32_t id = 1; id < layout.cap; ++id) {
      const auto& item = set.itemAt(base(), Id(id));
      if (item.ref_count > 0) {
        ++living;
        EXPECT_TRUE(in_table.contains(Id(id))) << "living id " << id << " not in the table";
      }
      if (!in_table.contains(Id(id))) {
        EXPECT_EQ(item.bucket, Set::no_bucket);
      }
    }
    EXPECT_EQ(living, set.count());
  }

  std::vector<std::uint64_t> block;
  Set set;
};

struct TokenSet : SetInBlock<TokenContext> {
  TokenSet(std::uint32_t table_cap, std::uint64_t homes, std::uint64_t spread = golden)
      : SetInBlock(table_cap), context{homes, spread, &given_back} {}

  Result<Id> add(std::uint32_t key) { return set.add(base(), context, {key, ++tokens}); }
  Result<std::optional<Id>> addWithId(std::uint32_t key, Id wanted) {
    return set.addWithId(base(), context, {key, ++tokens}, wanted);
  }
  std::optional<Id> lookup(std::uint32_t key) { return set.lookup(base(), context, {key, 0}); }

  std::vector<std::uint32_t> given_back;
  TokenContext context;
  std::uint32_t tokens = 0;  // the last token handed out
};

Style distinctStyle(int i) {
  Style style;
  style.fg_color = Style::Color::fromRgb({std::uint8_t(i), std::uint8_t(i >> 8), 1});
  return style;
}

struct StyleSetInBlock : SetInBlock<StyleSetContext> {
  StyleSetInBlock() : SetInBlock(128) {}  // the standard page's style table
  Result<Id> add(const Style& style) { return set.add(base(), context, style); }
  StyleSetContext context;
};

// The set takes the room of 2-byte slots and 36-byte items, whatever it
// keeps inside: 4-byte slots, then the values, then 4 bytes per item.
TEST(RefCountedSet, LayoutHasThirteenSixteenthsAsManyItemsAsSlots) {
  using Styles = RefCountedSet<StyleSetContext>;
  EXPECT_EQ(Styles::layout(128).cap, 104u);
  EXPECT_EQ(Styles::layout(128).total_size, 256u + 104 * 36);
  EXPECT_EQ(Styles::layout(128).values_start, 512u);
  EXPECT_EQ(Styles::layout(128).metas_start, 512u + 104 * sizeof(Style));
  EXPECT_EQ(Styles::layout(2).total_size, 4u + 36);  // the slots' room on a multiple of 4
  EXPECT_EQ(Styles::layout(2).cap, 1u);
  EXPECT_EQ(Styles::layout(0).total_size, 0u);
}

// From 1024 up, the spare room of items larger than their values buys twice
// the slots, in the same room; items with no room to spare keep one slot per
// size, and the largest table stays at 65536 slots.
TEST(RefCountedSet, LargerSetsTakeTwiceTheSlotsInTheSameRoom) {
  using Styles = RefCountedSet<StyleSetContext>;
  using Hyperlinks = RefCountedSet<HyperlinkSetContext>;
  struct Case {
    const char* what;
    Styles::Layout styles;
    Hyperlinks::Layout hyperlinks;
    std::uint32_t table_cap;
    std::uint32_t style_slots;
  };
  const Case cases[] = {
      {"512", Styles::layout(512), Hyperlinks::layout(512), 512, 512},
      {"1024", Styles::layout(1024), Hyperlinks::layout(1024), 1024, 2048},
      {"16384", Styles::layout(16384), Hyperlinks::layout(16384), 16384, 32768},
      {"65536", Styles::layout(65536), Hyperlinks::layout(65536), 65536, 65536},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint32_t cap = c.table_cap * 13 / 16;
    EXPECT_EQ(c.styles.cap, cap);
    EXPECT_EQ(c.styles.slot_count, c.style_slots);
    EXPECT_EQ(c.styles.table_mask, c.style_slots - 1);
    EXPECT_EQ(c.styles.total_size, 2u * c.table_cap + cap * 36u);
    EXPECT_EQ(c.styles.values_start, 4u * c.style_slots);
    EXPECT_LE(c.styles.end_of_metas, c.styles.total_size);
    EXPECT_EQ(c.hyperlinks.slot_count, c.table_cap);
    EXPECT_EQ(c.hyperlinks.total_size, 2u * c.table_cap + cap * 48u);
  }
}

// The largest table has 65536 slots, so its last slot index is 0xFFFF: an
// item there must still count as placed, and leave its slot when deleted.
TEST(RefCountedSet, TheLastSlotOfTheLargestTableIsAnOrdinarySlot) {
  TokenSet tokens(65536, 65536, 1);
  const auto id = tokens.add(65535);
  ASSERT_TRUE(id.has_value());
  EXPECT_EQ(tokens.set.itemAt(tokens.base(), *id).bucket, 65535u);
  tokens.set.release(tokens.base(), *id);
  EXPECT_EQ(*tokens.add(7), *id);  // trimming deletes the dead item first
  EXPECT_EQ(tokens.set.table(tokens.base())[65535].id, 0);
  tokens.expectConsistent(tokens.context);
}

TEST(RefCountedSet, EqualStylesShareAnIdUntilReleased) {
  StyleSetInBlock styles;
  const Style a = distinctStyle(1);
  const Style b = distinctStyle(2);
  EXPECT_EQ(*styles.add(a), 1);
  EXPECT_EQ(*styles.add(a), 1);
  EXPECT_EQ(styles.set.refCount(styles.base(), 1), 2);
  EXPECT_EQ(*styles.add(b), 2);
  EXPECT_EQ(styles.set.count(), 2u);

  styles.set.release(styles.base(), 1);
  styles.set.release(styles.base(), 1);
  EXPECT_EQ(styles.set.count(), 1u);
  EXPECT_EQ(styles.set.lookup(styles.base(), styles.context, a), std::nullopt);  // dead items are not found

  // The new item takes over the dead item's slot and its smaller id.
  EXPECT_EQ(*styles.add(a), 1);
  EXPECT_EQ(styles.set.nextId(), 3);
  EXPECT_EQ(styles.set.refCount(styles.base(), 1), 1);
  EXPECT_EQ(styles.set.get(styles.base(), 2), b);
  styles.expectConsistent(styles.context);
}

// 104 items: ids 1 to 103. When they are all handed out, a new style fails
// with OutOfMemory while at least floor(104 * 0.9) = 93 are living, else with
// NeedsRehash; a style already present is still shared.
TEST(RefCountedSet, FullStandardStyleSetFailsByLivingCount) {
  StyleSetInBlock styles;
  for (int i = 1; i <= 103; ++i) ASSERT_EQ(*styles.add(distinctStyle(i)), i);
  EXPECT_EQ(styles.add(distinctStyle(104)).error(), Error::OutOfMemory);
  EXPECT_EQ(*styles.add(distinctStyle(50)), 50);
  styles.set.release(styles.base(), 50);

  // Release from the bottom, so the failed adds have nothing to trim.
  for (StyleSetInBlock::Id id = 1; id <= 10; ++id) styles.set.release(styles.base(), id);
  ASSERT_EQ(styles.set.count(), 93u);
  EXPECT_EQ(styles.add(distinctStyle(104)).error(), Error::OutOfMemory);
  styles.set.release(styles.base(), 11);
  ASSERT_EQ(styles.set.count(), 92u);
  EXPECT_EQ(styles.add(distinctStyle(104)).error(), Error::NeedsRehash);
  EXPECT_EQ(styles.set.count(), 92u);
  EXPECT_EQ(styles.set.nextId(), 104);
  styles.expectConsistent(styles.context);

  // A dead id at the top is trimmed and handed out again.
  styles.set.release(styles.base(), 103);
  EXPECT_TRUE(styles.add(distinctStyle(104)).has_value());
  styles.expectConsistent(styles.context);
}

// All keys share one home, so the i-th item sits at probe distance i - 1.
// The 32nd (distance 31) still goes in; after it the set is full whatever
// ids are free.
TEST(RefCountedSet, AProbeSequenceOfThirtyOneMakesTheSetFull) {
  TokenSet tokens(64, 1);  // 52 items
  for (std::uint32_t key = 0; key < 32; ++key) ASSERT_TRUE(tokens.add(key).has_value()) << key;
  EXPECT_EQ(tokens.set.maxPsl(), 31);
  EXPECT_EQ(tokens.set.pslStats()[31], 1);
  EXPECT_EQ(tokens.add(32).error(), Error::OutOfMemory);
  EXPECT_TRUE(tokens.add(5).has_value());  // present values are still shared

  tokens.set.release(tokens.base(), 3);
  EXPECT_EQ(tokens.addWithId(40, 3).error(), Error::OutOfMemory);
  tokens.expectConsistent(tokens.context);
}

// A dead item may hold a slot that lies on the probe path of items further
// on; a new item closer to its home than the dead one must not take that
// slot, or those items are no longer found.
TEST(RefCountedSet, ADeadSlotIsTakenOnlyWhereTheOrderAllowsIt) {
  TokenSet tokens(64, 64, 1);
  ASSERT_EQ(*tokens.add(0), 1);    // home 0, slot 0
  ASSERT_EQ(*tokens.add(64), 2);   // home 0, slot 1
  ASSERT_EQ(*tokens.add(128), 3);  // home 0, slot 2
  tokens.set.release(tokens.base(), 2);
  ASSERT_EQ(*tokens.add(1), 4);  // home 1: passes the dead item at distance 1
  EXPECT_EQ(tokens.lookup(128), 3);
  EXPECT_EQ(tokens.lookup(1), 4);
  EXPECT_EQ(tokens.set.itemAt(tokens.base(), 4).psl, 2);
  tokens.expectConsistent(tokens.context);

  // A new item as far from its home as the dead one takes its slot and id.
  ASSERT_EQ(*tokens.add(192), 2);  // home 0
  EXPECT_EQ(tokens.set.itemAt(tokens.base(), 2).bucket, 1);
  EXPECT_EQ(tokens.set.nextId(), 5);
  tokens.expectConsistent(tokens.context);
}

// Deleting from the middle of a run shifts the items after it back by one.
TEST(RefCountedSet, DeletionShiftsTheRunBack) {
  TokenSet tokens(64, 1);
  for (std::uint32_t key = 0; key < 5; ++key) ASSERT_TRUE(tokens.add(key).has_value());
  const auto table = tokens.set.table(tokens.base());
  const auto home = std::uint32_t(tokens.context.hash(nullptr, {0, 0}) & 63);
  const auto slotsFromHome = [&] {
    std::vector<TokenSet::Id> ids;
    for (std::uint32_t i = 0; i < 5; ++i) ids.push_back(table[(home + i) & 63].id);
    return ids;
  };
  ASSERT_EQ(slotsFromHome(), (std::vector<TokenSet::Id>{1, 2, 3, 4, 5}));

  // Id 2 dies; asking for it again deletes it and re-inserts at the run's end.
  tokens.set.release(tokens.base(), 2);
  EXPECT_EQ(*tokens.addWithId(1, 2), std::nullopt);
  EXPECT_EQ(slotsFromHome(), (std::vector<TokenSet::Id>{1, 3, 4, 5, 2}));
  EXPECT_EQ(tokens.set.itemAt(tokens.base(), 3).psl, 1);
  tokens.expectConsistent(tokens.context);

  // Trimming the dead ids 5 and 4 (id 3 lives, so the trim stops there)
  // shifts dead id 2 back twice and lowers the longest probe distance.
  for (TokenSet::Id id : {2, 5, 4}) tokens.set.release(tokens.base(), id);
  EXPECT_EQ(tokens.set.maxPsl(), 4);
  EXPECT_EQ(*tokens.add(0), 1);
  EXPECT_EQ(tokens.set.nextId(), 4);
  EXPECT_EQ(slotsFromHome(), (std::vector<TokenSet::Id>{1, 3, 2, 0, 0}));
  EXPECT_EQ(tokens.set.maxPsl(), 2);
  tokens.expectConsistent(tokens.context);
}

TEST(RefCountedSet, AddWithId) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> keys;     // added in order: key k gets id k + 1
    std::vector<TokenSet::Id> released;  // each released once (so dead)
    std::uint32_t key;
    TokenSet::Id wanted;
    std::optional<TokenSet::Id> result;  // none: the wanted id was kept
    TokenSet::Id final_id;
    std::uint16_t final_refs;
  };
  const Case cases[] = {
      {"wanted at the next id behaves as add", {0, 1}, {}, 7, 3, 3, 3, 1},
      {"wanted above the next id behaves as add", {0, 1}, {}, 7, 9, 3, 3, 1},
      {"wanted living and equal: one more reference", {0, 1}, {}, 1, 2, std::nullopt, 2, 2},
      {"wanted living but other: added elsewhere", {0, 1}, {}, 7, 1, 3, 3, 1},
      {"wanted living but other, value present: shared", {0, 1}, {}, 0, 2, 1, 1, 2},
      {"wanted dead: kept", {0, 1, 2}, {2}, 7, 2, std::nullopt, 2, 1},
      {"wanted dead, value living elsewhere: shared", {0, 1, 2}, {2}, 2, 2, 3, 3, 2},
      {"wanted dead, a smaller dead id on the way is taken", {0, 1, 2}, {1, 3}, 7, 3, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TokenSet tokens(64, 1);  // one home: every insert walks the whole run
    for (std::uint32_t key : c.keys) ASSERT_TRUE(tokens.add(key).has_value());
    for (TokenSet::Id id : c.released) tokens.set.release(tokens.base(), id);
    const auto result = tokens.addWithId(c.key, c.wanted);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, c.result);
    EXPECT_EQ(tokens.lookup(c.key), c.final_id);
    EXPECT_EQ(tokens.set.refCount(tokens.base(), c.final_id), c.final_refs);
    tokens.expectConsistent(tokens.context);
  }
}

// Random adds and releases against a map of the living values: every living
// value is found under its id, ids hold while referenced, counts match, the
// table stays consistent, and every token the set was handed comes back
// exactly once unless the set still holds it or the add failed.
TEST(RefCountedSet, BehavesAsAMapOfLivingValues) {
  struct Config {
    std::uint32_t table_cap;
    std::uint64_t homes;
    std::uint32_t keys;
  };
  for (const Config& config : {Config{64, 1u << 20, 70}, Config{64, 8, 70}, Config{64, 1, 40}, Config{16, 3, 20}}) {
    SCOPED_TRACE(testing::Message() << "table " << config.table_cap << " homes " << config.homes);
    TokenSet tokens(config.table_cap, config.homes);
    const std::uint32_t cap = tokens.set.layout().cap;
    struct Living {
      TokenSet::Id id;
      std::uint16_t refs;
    };
    std::map<std::uint32_t, Living> model;
    std::set<std::uint32_t> kept_by_caller;  // tokens of failed adds
    std::mt19937 random(7);
    std::size_t failures = 0;

    for (int step = 0; step < 6000; ++step) {
      const unsigned op = random() % 100;
      if (op < 60 || model.empty()) {
        const std::uint32_t key = random() % config.keys;
        const TokenSet::Id wanted = TokenSet::Id(1 + random() % (cap - 1));
        const bool with_id = op >= 45;
        Result<TokenSet::Id> added = fail(Error::Unexpected);
        if (with_id) {
          const auto result = tokens.addWithId(key, wanted);
          added = result ? Result<TokenSet::Id>(result->value_or(wanted)) : fail(result.error());
        } else {
          added = tokens.add(key);
        }
        if (!added) {
          ++failures;
          kept_by_caller.insert(tokens.tokens);
          const bool full = tokens.set.pslStats()[31] != 0 || model.size() >= cap * 9 / 10;
          EXPECT_EQ(added.error(), full ? Error::OutOfMemory : Error::NeedsRehash) << "step " << step;
        } else if (const auto found = model.find(key); found != model.end()) {
          ASSERT_EQ(*added, found->second.id) << "step " << step;
          ++found->second.refs;
        } else {
          for (const auto& [other, living] : model) ASSERT_NE(living.id, *added) << "step " << step;
          model[key] = {*added, 1};
        }
      } else {
        auto victim = model.begin();
        std::advance(victim, random() % model.size());
        tokens.set.release(tokens.base(), victim->second.id);
        if (--victim->second.refs == 0) model.erase(victim);
      }

      ASSERT_EQ(tokens.set.count(), model.size());
      for (const auto& [key, living] : model) {
        ASSERT_EQ(tokens.lookup(key), living.id) << "step " << step << " key " << key;
        ASSERT_EQ(tokens.set.refCount(tokens.base(), living.id), living.refs);
      }
      if (step % 50 == 0) tokens.expectConsistent(tokens.context);
    }
    tokens.expectConsistent(tokens.context);
    EXPECT_GT(failures, 0u);  // the set did fill up

    std::multiset<std::uint32_t> accounted(tokens.given_back.begin(), tokens.given_back.end());
    accounted.insert(kept_by_caller.begin(), kept_by_caller.end());
    for (std::uint32_t id = 1; id < cap; ++id) {
      const auto& item = tokens.set.itemAt(tokens.base(), TokenSet::Id(id));
      if (item.bucket != TokenSet::Set::no_bucket) accounted.insert(item.value.token);
    }
    for (std::uint32_t token = 1; token <= tokens.tokens; ++token) {
      ASSERT_EQ(accounted.count(token), 1u) << "token " << token;
    }

    // A copy into a table twice as large keeps every living id and its count.
    TokenSet copy(config.table_cap * 2, config.homes);
    for (const auto& [key, living] : model) {
      for (std::uint16_t n = 0; n < living.refs; ++n) copy.set.countReference(copy.base(), living.id);
    }
    ASSERT_TRUE(copy.set.insertCounted(copy.base(), copy.context, tokens.set, tokens.base()));
    copy.expectConsistent(copy.context);
    ASSERT_EQ(copy.set.count(), model.size());
    for (const auto& [key, living] : model) {
      ASSERT_EQ(copy.lookup(key), living.id) << "key " << key;
      ASSERT_EQ(copy.set.refCount(copy.base(), living.id), living.refs);
    }
    EXPECT_TRUE(copy.given_back.empty());
  }
}

// The set's algorithm written plainly, over vectors of whole items: what the
// compact layout of the set (slots carrying distances and hash bytes, counts
// apart from values) must keep exactly, id for id and slot for slot.
class PlainSet {
 public:
  struct Item {
    std::uint32_t key = 0;
    std::int64_t bucket = -1;
    std::uint32_t psl = 0;
    std::uint32_t refs = 0;
  };

  // A table of `slots` slots with room for `cap` items.
  PlainSet(std::uint32_t slots, std::uint32_t cap, const TokenContext& context)
      : mask_(slots - 1), cap_(cap), context_(context), table_(slots), items_(cap_) {}

  Result<std::uint16_t> add(std::uint32_t key) {
    trim();
    if (const auto found = lookup(key)) return share(*found);
    if (stats_[31] != 0) return fail(Error::OutOfMemory);
    if (next_id_ >= cap_) return fail(living_ < cap_ * 9 / 10 ? Error::NeedsRehash : Error::OutOfMemory);
    const std::uint32_t id = insertNew(key, next_id_);
    if (id == next_id_) ++next_id_;
    return std::uint16_t(id);
  }

  Result<std::optional<std::uint16_t>> addWithId(std::uint32_t key, std::uint32_t wanted) {
    if (wanted < next_id_) {
      if (items_[wanted].refs == 0) {
        if (stats_[31] != 0) return fail(Error::OutOfMemory);
        remove(wanted);
        const auto found = lookup(key);
        const std::uint32_t id = found ? share(*found) : insertNew(key, wanted);
        return id == wanted ? std::nullopt : std::optional(std::uint16_t(id));
      }
      if (items_[wanted].key == key) {
        share(wanted);
        return std::nullopt;
      }
    }
    const auto added = add(key);
    if (!added) return fail(added.error());
    return std::optional(*added);
  }

  void use(std::uint32_t id) { ++items_[id].refs; }
  void release(std::uint32_t id) {
    if (--items_[id].refs == 0) --living_;
  }

  const std::vector<std::uint16_t>& table() const { return table_; }
  const Item& item(std::uint32_t id) const { return items_[id]; }
  std::uint32_t nextId() const { return next_id_; }
  std::uint64_t count() const { return living_; }
  std::uint32_t maxPsl() const { return max_psl_; }
  const std::array<std::uint16_t, 32>& stats() const { return stats_; }

 private:
  std::uint32_t home(std::uint32_t key) const { return std::uint32_t(context_.hash(nullptr, {key, 0})) & mask_; }

  std::optional<std::uint32_t> lookup(std::uint32_t key) const {
    for (std::uint32_t i = 0; i <= mask_; ++i) {
      const std::uint16_t id = table_[(home(key) + i) & mask_];
      if (id == 0 || items_[id].psl < i) return std::nullopt;
      if (items_[id].psl == i && items_[id].refs > 0 && items_[id].key == key) return id;
    }
    return std::nullopt;
  }

  std::uint32_t share(std::uint32_t id) {
    ++items_[id].refs;
    return id;
  }

  std::uint32_t insertNew(std::uint32_t key, std::uint32_t id) {
    id = insert(key, id);
    items_[id].refs = 1;
    ++living_;
    return id;
  }

  void place(std::uint32_t id, std::uint32_t slot, std::uint32_t psl) {
    items_[id].bucket = slot;
    items_[id].psl = psl;
    table_[slot] = std::uint16_t(id);
    ++stats_[psl];
    max_psl_ = std::max(max_psl_, psl);
  }

  // From the home slot: an empty slot, or a dead item no further from its
  // home than the carried one, ends the walk; an item closer to its home, or
  // as far with fewer references, changes places with the carried one.
  std::uint32_t insert(std::uint32_t key, std::uint32_t id) {
    std::optional<std::uint32_t> carried;  // none while the new item is carried
    std::uint32_t psl = 0;
    std::uint32_t refs = 0;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> new_place;
    const auto put = [&](std::uint32_t slot) {
      if (carried) {
        place(*carried, slot, psl);
      } else {
        new_place = {slot, psl};
      }
    };
    for (std::uint32_t slot = home(key);; slot = (slot + 1) & mask_, ++psl) {
      const std::uint16_t resident = table_[slot];
      if (resident == 0) {
        put(slot);
        break;
      }
      Item& other = items_[resident];
      if (other.refs == 0 && other.psl <= psl) {
        --stats_[other.psl];
        other = Item{};
        id = std::min<std::uint32_t>(id, resident);
        put(slot);
        break;
      }
      if (other.psl < psl || (other.psl == psl && other.refs < refs)) {
        const std::uint32_t other_psl = other.psl;
        const std::uint32_t other_refs = other.refs;
        --stats_[other_psl];
        put(slot);
        carried = resident;
        psl = other_psl;
        refs = other_refs;
      }
    }
    items_[id] = {key, -1, 0, 0};
    place(id, new_place->first, new_place->second);
    return id;
  }

  void trim() {
    while (next_id_ > 1 && items_[next_id_ - 1].refs == 0) remove(--next_id_);
  }

  // Backward-shift deletion of a dead item.
  void remove(std::uint32_t id) {
    if (items_[id].bucket < 0) return;
    std::uint32_t hole = std::uint32_t(items_[id].bucket);
    --stats_[items_[id].psl];
    items_[id] = Item{};
    for (;;) {
      const std::uint32_t next = (hole + 1) & mask_;
      const std::uint16_t moved = table_[next];
      if (moved == 0 || items_[moved].psl == 0) break;
      --stats_[items_[moved].psl];
      place(moved, hole, items_[moved].psl - 1);
      hole = next;
    }
    table_[hole] = 0;
    while (max_psl_ > 0 && stats_[max_psl_] == 0) --max_psl_;
  }

  std::uint32_t mask_;
  std::uint32_t cap_;
  TokenContext context_;
  std::vector<std::uint16_t> table_;
  std::vector<Item> items_;
  std::uint64_t living_ = 0;
  std::uint32_t next_id_ = 1;
  std::array<std::uint16_t, 32> stats_{};
  std::uint32_t max_psl_ = 0;
};

TEST(RefCountedSet, KeepsTheIdsAndSlotsOfTheAlgorithmWrittenPlainly) {
  struct Config {
    std::uint32_t table_cap;
    std::uint64_t homes;
    std::uint64_t spread;
    std::uint32_t keys;
  };
  const Config configs[] = {{64, 1u << 20, golden, 70}, {64, 8, golden, 70}, {64, 1, golden, 40},
                            {16, 3, golden, 20},        {256, 64, 1, 400},   {1024, 1u << 20, golden, 1200}};
  for (const Config& config : configs) {
    SCOPED_TRACE(testing::Message() << "table " << config.table_cap << " homes " << config.homes);
    TokenSet tokens(config.table_cap, config.homes, config.spread);
    PlainSet plain(tokens.set.layout().slot_count, tokens.set.layout().cap, tokens.context);
    const std::uint32_t cap = tokens.set.layout().cap;
    std::vector<TokenSet::Id> held;
    std::mt19937 random(3);
    for (int step = 0; step < 8000; ++step) {
      const unsigned op = random() % 100;
      if (op < 60 || held.empty()) {
        const std::uint32_t key = random() % config.keys;
        if (op >= 45) {
          const auto wanted = TokenSet::Id(1 + random() % (cap - 1));
          const auto ours = tokens.addWithId(key, wanted);
          const auto theirs = plain.addWithId(key, wanted);
          ASSERT_EQ(ours, theirs) << "step " << step;
          if (ours) held.push_back(ours->value_or(wanted));
        } else {
          const auto ours = tokens.add(key);
          ASSERT_EQ(ours, plain.add(key)) << "step " << step;
          if (ours) held.push_back(*ours);
        }
      } else if (op < 70) {
        const TokenSet::Id id = held[random() % held.size()];
        tokens.set.use(tokens.base(), id);
        plain.use(id);
        held.push_back(id);
      } else {
        const std::size_t k = random() % held.size();
        tokens.set.release(tokens.base(), held[k]);
        plain.release(held[k]);
        held[k] = held.back();
        held.pop_back();
      }
      ASSERT_EQ(tokens.set.nextId(), plain.nextId()) << "step " << step;
      ASSERT_EQ(tokens.set.count(), plain.count()) << "step " << step;
      ASSERT_EQ(tokens.set.maxPsl(), plain.maxPsl()) << "step " << step;
      ASSERT_EQ(tokens.set.pslStats(), plain.stats()) << "step " << step;
      const auto table = tokens.set.table(tokens.base());
      for (std::uint32_t slot = 0; slot < table.size(); ++slot) {
        ASSERT_EQ(table[slot].id, plain.table()[slot]) << "step " << step << " slot " << slot;
      }
      for (std::uint32_t id = 1; id < cap; ++id) {
        const auto item = tokens.set.itemAt(tokens.base(), TokenSet::Id(id));
        const PlainSet::Item& expected = plain.item(id);
        ASSERT_EQ(item.ref_count, expected.refs) << "step " << step << " id " << id;
        if (expected.bucket < 0) {
          ASSERT_EQ(item.bucket, TokenSet::Set::no_bucket) << "step " << step << " id " << id;
          continue;
        }
        ASSERT_EQ(item.bucket, expected.bucket) << "step " << step << " id " << id;
        ASSERT_EQ(item.psl, expected.psl) << "step " << step << " id " << id;
        ASSERT_EQ(item.value.key, expected.key) << "step " << step << " id " << id;
      }
    }
  }
}

}  // namespace
}  // namespace nimbrel::terminal
