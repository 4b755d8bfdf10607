/*
 * Shows that checkIntegrity notices each kind of damage by breaking a sound list in one way at a
 * time. Every case sets one or two fields to wrong values, expects a message containing the case's
 * text, then mends the fields and expects a sound list again. The texts are substrings of the
 * messages, so rewording a message can fail a case here.
 */
#include "terminal/PageListIntegrity.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nimbrel::terminal {
namespace {

using ::testing::HasSubstr;
using ::testing::Optional;

// Pages of 4, 4 and 2 rows under a 3-row active area, with one tracked pin.
struct Sample {
  Sample() {
    EXPECT_TRUE(list.init());
    // Three rows at the start and seven more make ten, filling pages of 4, 4 and 2.
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(list.grow());
    EXPECT_EQ(list.first->next->next, list.last);
    held = *list.trackPin({.node = list.first->next, .y = 1, .x = 2});
  }

  // The largest possible budget gives growth no reason to prune a page. The list is declared
  // before held, so it outlives the tracked pin made from it.
  PageList list{heapAllocator(), 10000, 3, std::numeric_limits<std::size_t>::max()};
  TrackedPin held;
};

// Breaks the sample in one way and returns what mends it again.
using Corruption = std::function<std::function<void()>(Sample&)>;

// Sets `field` to `value` until the returned mend puts the old value back.
template <class T>
std::function<void()> swapIn(T& field, T value) {
  // The mend keeps a reference to the field but a copy of the old value, so it must run while the
  // sample still exists.
  T old = std::exchange(field, value);
  return [&field, old] { field = old; };
}

TEST(PageListIntegrity, FindsEachKindOfViolation) {
  // Only its address matters: no node has it filed, so the walk never sees the viewport pin.
  const Pin elsewhere;
  const std::vector<std::pair<std::string_view, Corruption>> cases{
      {"links", [](Sample& s) { return swapIn(s.list.first->next->prev, static_cast<PageListNode*>(nullptr)); }},
      {"links", [](Sample& s) { return swapIn(s.list.last, s.list.first->next); }},
      {"serials", [](Sample& s) { return swapIn(s.list.first->next->serial, s.list.first->serial); }},
      {"serials", [](Sample& s) { return swapIn(s.list.page_serial, s.list.last->serial); }},
      {"below the least", [](Sample& s) { return swapIn(s.list.page_serial_min, s.list.first->serial + 1); }},
      {"total_rows", [](Sample& s) { return swapIn(s.list.total_rows, s.list.total_rows + 1); }},
      {"page_size", [](Sample& s) { return swapIn(s.list.page_size, s.list.page_size - 1); }},
      {"filed under", [](Sample& s) { return swapIn(const_cast<Pin*>(s.held.get())->node, s.list.last); }},
      {"outside node", [](Sample& s) { return swapIn(const_cast<Pin*>(s.held.get())->y, std::uint16_t(4)); }},
      {"outside node", [](Sample& s) { return swapIn(const_cast<Pin*>(s.held.get())->x, s.list.cols); }},
      {"viewport pin", [&](Sample& s) { return swapIn(s.list.viewport_pin, &elsewhere); }},
      {"active area", [](Sample& s) { return swapIn(s.list.rows, std::uint16_t(s.list.total_rows + 1)); }},
      {"viewport cache",
       [](Sample& s) {
         // Both fields have to change, because the offset is not checked unless the viewport is
         // pinned.
         std::function<void()> unpin = swapIn(s.list.viewport, PageList::Viewport::pin);
         std::function<void()> uncache = swapIn(s.list.viewport_pin_row_offset, std::optional<std::uint64_t>(1));
         return [unpin, uncache] {
           uncache();
           unpin();
         };
       }},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& [named, corrupt] = cases[i];
    // Several cases share a text, so the index tells which one failed.
    SCOPED_TRACE(::testing::Message() << "case " << i);
    Sample sample;
    ASSERT_EQ(checkIntegrity(sample.list), std::nullopt);
    const std::function<void()> mend = corrupt(sample);
    EXPECT_THAT(checkIntegrity(sample.list), Optional(HasSubstr(std::string(named))));
    // Mended before the sample goes out of scope, so the list and its pin are destroyed with whole
    // links.
    mend();
    EXPECT_EQ(checkIntegrity(sample.list), std::nullopt);
  }
}

}  // namespace
}  // namespace nimbrel::terminal
