/*
 * Checks a selection's order and corners on page nodes built by hand, without a terminal or page
 * list. Row counts and links are enough, because a pin's position is found by walking from the
 * first node and adding up rows.
 */
#include <gtest/gtest.h>

#include <array>

#include "terminal/PageListNode.h"
#include "terminal/Selection.h"

namespace nimbrel::terminal {
namespace {

using Order = Selection::Order;

// The ends as made are (sx, sy) and (ex, ey); the last four fields are the corners expected. In a
// flowing selection `left` may exceed `right`: from (10, 2) to (3, 8) the corners keep columns 10
// and 3.
struct OrderCase {
  const char* name;
  std::uint16_t sx, sy, ex, ey;
  bool rectangle;
  Order order;
  std::uint16_t left, top, right, bottom;
};

// Points are (column, row) on a single 50-row page.
const OrderCase order_cases[] = {
    {"flowing dragged back along a row", 10, 5, 2, 5, false, Order::reverse, 2, 5, 10, 5},
    {"flowing dragged down", 10, 2, 3, 8, false, Order::forward, 10, 2, 3, 8},
    {"flowing dragged up", 3, 8, 10, 2, false, Order::reverse, 10, 2, 3, 8},
    {"block dragged down and left", 10, 2, 3, 8, true, Order::mirrored_forward, 3, 2, 10, 8},
    {"block dragged up and right", 3, 8, 10, 2, true, Order::mirrored_reverse, 3, 2, 10, 8},
    {"block dragged up and left", 10, 8, 3, 2, true, Order::reverse, 3, 2, 10, 8},
    {"block dragged left on one row", 10, 8, 3, 8, true, Order::reverse, 3, 8, 10, 8},
    {"block dragged down and right", 3, 2, 10, 8, true, Order::forward, 3, 2, 10, 8},
    {"block of one cell", 4, 4, 4, 4, true, Order::forward, 4, 4, 4, 4},
};

TEST(SelectionTest, OrderAndCorners) {
  PageListNode node;
  node.page.size.rows = 50;
  for (const OrderCase& c : order_cases) {
    SCOPED_TRACE(c.name);
    // A Pin takes its row before its column, so each case's pair is swapped here.
    const Selection selection = Selection::untracked({&node, c.sy, c.sx}, {&node, c.ey, c.ex}, c.rectangle);
    EXPECT_EQ(selection.order(&node), c.order);
    EXPECT_EQ(selection.topLeft(&node), (Pin{&node, c.top, c.left}));
    EXPECT_EQ(selection.bottomRight(&node), (Pin{&node, c.bottom, c.right}));
  }
}

TEST(SelectionTest, RowsCountAcrossPages) {
  std::array<PageListNode, 2> nodes;
  nodes[0].page.size.rows = 10;
  nodes[1].page.size.rows = 10;
  nodes[0].next = &nodes[1];
  nodes[1].prev = &nodes[0];
  // Row 1 of the second page lies below row 9 of the first.
  const Selection selection = Selection::untracked({&nodes[1], 1, 0}, {&nodes[0], 9, 5}, false);
  // The start counts as row 10 + 1 = 11 and the end as row 9. Comparing the rows within their
  // pages, 1 and 9, would give forward.
  EXPECT_EQ(selection.order(&nodes[0]), Order::reverse);
  EXPECT_EQ(selection.topLeft(&nodes[0]), (Pin{&nodes[0], 9, 5}));
}

TEST(SelectionTest, EndOutsideTheListCountsAsTheFirstCell) {
  PageListNode listed;
  PageListNode stray;
  listed.page.size.rows = 10;
  const Selection selection = Selection::untracked({&listed, 3, 3}, {&stray, 5, 5}, false);
  // The walk never meets the stray node, so the end counts as (0, 0), which comes before (3, 3).
  EXPECT_EQ(selection.order(&listed), Order::reverse);
}

TEST(SelectionTest, TrackedEndsFollowTheirPins) {
  PageListNode node;
  node.page.size.rows = 10;
  Pin start{&node, 1, 1};
  Pin end{&node, 2, 2};
  const Selection selection = Selection::tracked(&start, &end, false);
  EXPECT_TRUE(selection.isTracked());
  EXPECT_EQ(selection.order(&node), Order::forward);
  // The selection reads its ends through pointers, so moving this pin below row 2 reverses the
  // order.
  start.y = 5;
  EXPECT_EQ(selection.order(&node), Order::reverse);
  EXPECT_EQ(selection.topLeft(&node), end);
}

}  // namespace
}  // namespace nimbrel::terminal
