/*
 * Builds small groups and checks three things after each change: the tab order, the selection and
 * which group a window belongs to. Membership is shared by the whole process, so a window left in
 * a living group would be refused by the next `add`. Groups are therefore locals whose destruction
 * frees their windows for the next case or test. Window ids are small numbers, so that an expected
 * order reads as a plain list.
 */
#include "base/TabGroup.h"

#include <memory>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/LogCapture.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// `added` starts outside every group, and serves as the newcomer or as the stranger in a refusal.
constexpr WindowId a{1}, b{2}, c{3}, added{9};

std::vector<std::uint64_t> ids(const TabGroup& group) {
  std::vector<std::uint64_t> values;
  for (const WindowId window : group.windows()) values.push_back(window.value);
  return values;
}

TEST(TabGroupTest, AddsRightAfterOrRightBeforeEachAnchor) {
  struct Case {
    WindowId anchor;
    TabOrdering ordering;
    std::vector<std::uint64_t> expected;
  };
  // Every case starts from 1, 2, 3. Below the first tab puts 9 at the front, and above the last
  // puts it at the end; above a and below b give the same order.
  const Case cases[] = {
      {a, TabOrdering::above, {1, 9, 2, 3}}, {a, TabOrdering::below, {9, 1, 2, 3}},
      {b, TabOrdering::above, {1, 2, 9, 3}}, {b, TabOrdering::below, {1, 9, 2, 3}},
      {c, TabOrdering::above, {1, 2, 3, 9}}, {c, TabOrdering::below, {1, 2, 9, 3}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(::testing::Message() << test.anchor.value << (test.ordering == TabOrdering::above ? " above" : " below"));
    // A new group for each case: the previous one is destroyed at the end of its round, which
    // leaves b and c free to be added again.
    TabGroup group(a);
    ASSERT_TRUE(group.add(b, TabOrdering::above, a));
    ASSERT_TRUE(group.add(c, TabOrdering::above, b));
    EXPECT_TRUE(group.add(added, test.ordering, test.anchor));
    EXPECT_EQ(ids(group), test.expected);
    EXPECT_EQ(TabGroup::of(added), &group);
    EXPECT_EQ(group.index(added), std::ranges::find(test.expected, 9) - test.expected.begin());
  }
  // The groups are gone with their windows' membership.
  EXPECT_EQ(TabGroup::of(added), nullptr);
}

TEST(TabGroupTest, AMoveTakesTheTabNextToItsAnchorAndKeepsTheSelection) {
  struct Case {
    WindowId window;
    TabOrdering ordering;
    WindowId anchor;
    bool moved;
    std::vector<std::uint64_t> expected;
  };
  // Moving a below b leaves the order as it was yet counts as moved. A window that is its own
  // anchor, or a window or anchor from outside the group, answers false.
  const Case cases[] = {
      {a, TabOrdering::above, c, true, {2, 3, 1}}, {c, TabOrdering::below, a, true, {3, 1, 2}},
      {a, TabOrdering::above, b, true, {2, 1, 3}}, {b, TabOrdering::below, b, false, {1, 2, 3}},
      {a, TabOrdering::below, b, true, {1, 2, 3}}, {added, TabOrdering::above, a, false, {1, 2, 3}},
      {a, TabOrdering::above, added, false, {1, 2, 3}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(::testing::Message() << test.window.value << " next to " << test.anchor.value);
    TabGroup group(a);
    ASSERT_TRUE(group.add(b, TabOrdering::above, a));
    ASSERT_TRUE(group.add(c, TabOrdering::above, b));
    // b is selected because it isn't the default, so a selection reset to the first tab would be
    // noticed.
    group.select(b);
    EXPECT_EQ(group.move(test.window, test.ordering, test.anchor), test.moved);
    EXPECT_EQ(ids(group), test.expected);
    EXPECT_EQ(group.selectedWindow(), b);
  }
}

TEST(TabGroupTest, RefusedAddsAreLoggedAndChangeNothing) {
  TabGroup group(a);
  ASSERT_TRUE(group.add(b, TabOrdering::above, a));
  TabGroup other(c);
  // Set up after the groups are built, so that the expected lines are those of the four refusals.
  testing::LogCapture log;
  // a is also in the group already, but the check against its own anchor comes first and names the
  // reason.
  EXPECT_FALSE(group.add(a, TabOrdering::above, a));
  EXPECT_FALSE(group.add(b, TabOrdering::below, a));
  // The anchor c does belong to a group, only not to this one.
  EXPECT_FALSE(group.add(added, TabOrdering::above, c));
  // A grouped window isn't taken over by `add`; c stays in `other`.
  EXPECT_FALSE(group.add(c, TabOrdering::above, a));
  EXPECT_THAT(log.lines(), ElementsAre("error (nimbrel): addTabbedWindow failed: the window is its own anchor",
                                       "error (nimbrel): addTabbedWindow failed: the window is already in a tab group",
                                       "error (nimbrel): addTabbedWindow failed: the anchor window is not in this tab group",
                                       "error (nimbrel): addTabbedWindow failed: the window is already in a tab group"));
  EXPECT_THAT(ids(group), ElementsAre(1, 2));
  EXPECT_THAT(ids(other), ElementsAre(3));
  EXPECT_EQ(TabGroup::of(added), nullptr);
}

TEST(TabGroupTest, FirstInTabGroup) {
  // In no group.
  EXPECT_TRUE(TabGroup::isFirstInTabGroup(added));
  TabGroup group(a);
  ASSERT_TRUE(group.add(b, TabOrdering::above, a));
  EXPECT_TRUE(TabGroup::isFirstInTabGroup(a));
  EXPECT_FALSE(TabGroup::isFirstInTabGroup(b));
  // The first tab closed: the next one is first.
  ASSERT_TRUE(group.remove(a));
  EXPECT_TRUE(TabGroup::isFirstInTabGroup(b));
  // a is now in no group, which counts as first.
  EXPECT_TRUE(TabGroup::isFirstInTabGroup(a));
  EXPECT_FALSE(group.remove(a));
}

TEST(TabGroupTest, ANewGroupTakesItsWindowOutOfItsOldOne) {
  TabGroup group(a);
  ASSERT_TRUE(group.add(b, TabOrdering::above, a));
  std::weak_ptr<const TabGroup> torn_off_seen;
  {
    // The constructor takes b out of `group` before claiming it, so b is never listed in both.
    TabGroup torn_off(b);
    EXPECT_THAT(ids(group), ElementsAre(1));
    EXPECT_EQ(TabGroup::of(b), &torn_off);
    torn_off_seen = torn_off.weak();
    // The temporary from `lock` ends with this statement and so doesn't delay the expiry checked
    // below.
    EXPECT_EQ(torn_off_seen.lock().get(), &torn_off);
  }
  EXPECT_EQ(TabGroup::of(b), nullptr);
  // Gone with the group, though a group may be made again at its address.
  EXPECT_TRUE(torn_off_seen.expired());
  EXPECT_FALSE(group.weak().expired());
  TabGroup emptied(c);
  // An emptied group lives on without windows, and c becomes free to join another.
  ASSERT_TRUE(emptied.remove(c));
  EXPECT_THAT(emptied.windows(), IsEmpty());
  EXPECT_TRUE(group.add(c, TabOrdering::below, a));
  EXPECT_THAT(ids(group), ElementsAre(3, 1));
}

TEST(TabGroupTest, TheSelectionFollowsTheTabThatTakesTheLeavingOnesPlace) {
  TabGroup group(a);
  ASSERT_TRUE(group.add(b, TabOrdering::above, a));
  ASSERT_TRUE(group.add(c, TabOrdering::above, b));
  EXPECT_EQ(group.selectedWindow(), a);
  EXPECT_FALSE(group.select(added));
  EXPECT_EQ(group.selectedWindow(), a);

  // The order is 1, 2, 3 with 2 selected: when 2 leaves, 3 moves into its place; when 3 leaves
  // from the end, the selection falls back to 1.
  ASSERT_TRUE(group.select(b));
  ASSERT_TRUE(group.remove(b));
  EXPECT_EQ(group.selectedWindow(), c);
  ASSERT_TRUE(group.remove(c));
  EXPECT_EQ(group.selectedWindow(), a);
  // Another tab leaving keeps the selection.
  ASSERT_TRUE(group.add(b, TabOrdering::below, a));
  // The order is 2, 1 here, so the selected tab changes its index but not its selection.
  ASSERT_TRUE(group.remove(b));
  EXPECT_EQ(group.selectedWindow(), a);
  ASSERT_TRUE(group.remove(a));
  // With no tab left, the selection is the default WindowId.
  EXPECT_EQ(group.selectedWindow(), WindowId{});
}

}  // namespace
}  // namespace vorlix
