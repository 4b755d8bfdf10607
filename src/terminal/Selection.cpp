/*
 * Works out how a selection's two ends lie to each other and, from that, its top left and bottom
 * right corners. Both corner functions switch on order(), which turns each end into a list-wide
 * position by walking the nodes from `first`. Nothing is cached, so a tracked end that has moved
 * is seen at the next call.
 */
#include "terminal/Selection.h"

#include "terminal/PageListNode.h"

namespace nimbrel::terminal {
namespace {

struct AbsolutePoint {
  std::uint64_t x = 0;
  std::uint64_t y = 0;
};

// The pin's row counted over the whole list from `first`; (0, 0) when its
// node does not follow `first`.
AbsolutePoint absolute(const PageListNode* first, const Pin& pin) noexcept {
  std::uint64_t rows_before = 0;
  for (const PageListNode* node = first; node != nullptr; node = node->next) {
    if (node == pin.node) return {pin.x, rows_before + pin.y};
    rows_before += node->page.size.rows;
  }
  return {};
}

// A copy of `row_from` with the column of `column_from`.
Pin withColumnOf(const Pin& row_from, const Pin& column_from) noexcept {
  Pin pin = row_from;
  pin.x = column_from.x;
  return pin;
}

}  // namespace

Selection::Order Selection::order(const PageListNode* first) const noexcept {
  const AbsolutePoint s = absolute(first, start());
  const AbsolutePoint e = absolute(first, end());
  if (!rectangle) {
    const bool reversed = s.y > e.y || (s.y == e.y && s.x > e.x);
    return reversed ? Order::reverse : Order::forward;
  }
  // Between them these two tests also take the straight drags: a block one column wide dragged up
  // passes the first, and a one-row block from (10, 8) to (3, 8) the second.
  if (e.y < s.y && e.x <= s.x) return Order::reverse;
  if (e.y <= s.y && e.x < s.x) return Order::reverse;
  if (e.y < s.y && s.x < e.x) return Order::mirrored_reverse;
  if (s.x > e.x && e.y > s.y) return Order::mirrored_forward;
  return Order::forward;
}

Pin Selection::topLeft(const PageListNode* first) const noexcept {
  switch (order(first)) {
    case Order::forward:
      return start();
    case Order::reverse:
      return end();
    case Order::mirrored_forward:
      // From (10, 2) to (3, 8) the start has the top row but the right column, so the corner is
      // (3, 2).
      return withColumnOf(start(), end());
    case Order::mirrored_reverse:
      return withColumnOf(end(), start());
  }
  return start();
}

Pin Selection::bottomRight(const PageListNode* first) const noexcept {
  switch (order(first)) {
    case Order::forward:
      return end();
    case Order::reverse:
      return start();
    case Order::mirrored_forward:
      return withColumnOf(end(), start());
    case Order::mirrored_reverse:
      return withColumnOf(start(), end());
  }
  return end();
}

}  // namespace nimbrel::terminal
