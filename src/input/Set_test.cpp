/*
 * Tests a binding set's equality, lookups, memory use and behaviour under many insertions and
 * removals. Most tests fill their sets through built, which parses binding texts in order and
 * checks the integrity of the result.
 */
#include "input/Set.h"

#include <gtest/gtest.h>

#include "input/SetIntegrity.h"
#include "input/TestSets.h"
#include "support/TestAllocators.h"

namespace nimbrel::input::Binding {
namespace {

using nimbrel::testing::CountingAllocator;

// The set keeps using the allocator, which must therefore outlive it. The order of the texts
// counts, as a chain entry extends the binding put before it.
Set built(Allocator& allocator, std::initializer_list<std::string_view> bindings) {
  Set set(allocator);
  for (const std::string_view binding : bindings) EXPECT_TRUE(set.parseAndPut(binding)) << binding;
  EXPECT_EQ(checkIntegrity(set), std::nullopt);
  return set;
}

TEST(Set, Equality) {
  const struct {
    std::initializer_list<std::string_view> a;
    std::initializer_list<std::string_view> b;
    bool equal;
  } cases[] = {
      {{}, {}, true},
      {{"a=new_tab", "b=new_window"}, {"b=new_window", "a=new_tab"}, true},
      {{"a=new_tab"}, {"A=new_tab"}, true},
      {{"a=new_tab"}, {"a=new_window"}, false},
      {{"a=new_tab"}, {"a=new_tab", "b=new_tab"}, false},
      {{"a=new_tab"}, {"b=new_tab"}, false},
      {{"a=new_tab"}, {"performable:a=new_tab"}, false},
      {{"a=new_tab"}, {"unconsumed:a=new_tab"}, false},
      // The reverse maps differ, which does not count.
      {{"a=new_tab", "b=new_tab"}, {"b=new_tab", "a=new_tab"}, true},
      {{"a>b=new_tab", "a>c=reset"}, {"a>c=reset", "a>b=new_tab"}, true},
      {{"a>b=new_tab"}, {"a>b=reset"}, false},
      {{"a>b=new_tab"}, {"a=new_tab"}, false},
      {{"a=new_tab", "chain=reset"}, {"a=new_tab", "chain=reset"}, true},
      {{"a=new_tab"}, {"a=new_tab", "chain=new_tab"}, false},
      {{"a=new_tab", "chain=reset"}, {"a=reset", "chain=new_tab"}, false},
      {{"a=new_tab", "chain=reset"}, {"a=new_tab", "chain=reset", "chain=reset"}, false},
      {{"a=new_tab", "chain=reset"}, {"global:a=new_tab", "chain=reset"}, false},
  };
  for (const auto& c : cases) {
    const Set a = built(heapAllocator(), c.a);
    const Set b = built(heapAllocator(), c.b);
    // Compared in both directions, since a one-sided check could miss a binding that only the
    // other set has. The message gives the index of the case in the table.
    EXPECT_EQ(a.eql(b), c.equal) << &c - cases;
    EXPECT_EQ(b.eql(a), c.equal) << &c - cases;
  }
}

TEST(Set, LookupsOnAnEmptySetFindNothing) {
  const Set set(heapAllocator());
  EXPECT_EQ(set.get(*Trigger::parse("a")), nullptr);
  EXPECT_EQ(set.getTrigger(*Action::parse("new_tab")), std::nullopt);
}

TEST(Set, LookupsDoNotAllocate) {
  CountingAllocator allocator;
  const Set set = built(allocator, {"a=new_tab", "ctrl+b>c=reset"});
  // Read after the set is built, so that only allocations made by the lookups could change the
  // count.
  const std::size_t allocations = allocator.allocations;
  EXPECT_NE(set.get(*Trigger::parse("A")), nullptr);
  EXPECT_NE(set.getTrigger(*Action::parse("new_tab")), std::nullopt);
  EXPECT_EQ(allocator.allocations, allocations);
}

TEST(Set, ReleasesNestedSetsAndChains) {
  // Declared outside the block, so the counters can still be read once the set has been destroyed.
  CountingAllocator allocator;
  {
    // The sequence makes two nested sets, one under a and one under b, and the chain entries bring
    // d to four actions.
    const Set set = built(allocator, {"a>b>c=new_tab", "d=reset", "chain=new_tab", "chain=quit", "chain=undo"});
    EXPECT_GT(allocator.live_bytes, 0u);
  }
  EXPECT_EQ(allocator.live_bytes, 0u);
  EXPECT_EQ(allocator.frees, allocator.allocations);
}

TEST(Set, ManyBindingsStayFindable) {
  // Ideographs, which have no letter case.
  constexpr char32_t first = 0x4E00;
  Set set(heapAllocator());
  for (char32_t c = first; c < first + 0x200; ++c) ASSERT_TRUE(set.putFlags({c, {}}, Action::make<ActionTag::goto_tab>(c), {}));
  // The first code point is even, so this removes the even ones: of 0x200 bindings, the 0x100 odd
  // ones stay.
  for (char32_t c = first; c < first + 0x200; c += 2) set.remove({c, {}});
  EXPECT_EQ(checkIntegrity(set), std::nullopt);
  EXPECT_EQ(set.bindings().size(), 0x100u);
  for (char32_t c = first; c < first + 0x200; ++c) {
    // Removed keys must be gone and the others still found, which fails if a removal breaks the
    // index for the entries left.
    EXPECT_EQ(set.get({c, {}}) != nullptr, c % 2 == 1);
    // Each action is bound once, so removing its binding must also remove its reverse entry.
    EXPECT_EQ(set.getTrigger(Action::make<ActionTag::goto_tab>(c)).has_value(), c % 2 == 1);
  }
}

}  // namespace
}  // namespace nimbrel::input::Binding
